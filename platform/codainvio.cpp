/*
 * Keeps the outbox as files in one folder: a practice is written as its base name plus ".json"
 * when ready or ".trattenuta" when held, and a held file becomes ready by rename. The program's
 * thread calls metti and nomina; the sending thread calls pronte, then leggi and togli for each
 * path. The mutex covers the held set and the renames that touch it. Writes go through QSaveFile,
 * so a commit either replaces the file or leaves it as it was.
 */
#include "platform/codainvio.h"

#include "platform/esercitazionejson.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QUuid>

#include <utility>

namespace {

const QString pronta = QStringLiteral(".json");
const QString trattenuta = QStringLiteral(".trattenuta");

// Pupils' names are in these files, as in the register.
constexpr QFile::Permissions soloProprietario = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions cartellaProprietario = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

CodaInvio::CodaInvio(QString cartella)
    : m_cartella(std::move(cartella))
{ }

QString CodaInvio::base(const QString &id)
{
    // The id becomes a file name: only a well-formed UUID does as it is.
    const QUuid uuid = QUuid::fromString(id);
    // A non-UUID id is hex-encoded UTF-8, so "a/b" becomes "612f62" and no separator reaches the
    // path. A UUID is written without braces, so its braced and bare forms name the same file.
    return uuid.isNull() ? QString::fromLatin1(id.toUtf8().toHex()) : uuid.toString(QUuid::WithoutBraces);
}

QString CodaInvio::file(const QString &nome, const QString &estensione) const
{
    return QDir(m_cartella).filePath(nome + estensione);
}

bool CodaInvio::scrivi(const QString &percorso, const EsercitazioneRegistrata &e)
{
    // The folder is made owner-only only when it is missing; an existing folder keeps its
    // permissions.
    if (!QDir(m_cartella).exists() && !QDir().mkdir(m_cartella, cartellaProprietario))
        return false;
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(soloProprietario);
    const QByteArray json = inJson(e);
    // A short write returns false before commit, so the uncommitted QSaveFile is discarded and any
    // earlier file at that path stays.
    return file.write(json) == json.size() && file.commit();
}

bool CodaInvio::metti(const EsercitazioneRegistrata &e, bool trattieni)
{
    QMutexLocker blocco(&m_mutex);
    if (!scrivi(file(base(e.id), trattieni ? trattenuta : pronta), e))
        return false;
    // The base name is recorded only after the write succeeds, so liberaTrattenute never renames a
    // file that was not made.
    if (trattieni)
        m_trattenute.insert(base(e.id));
    return true;
}

void CodaInvio::liberaTrattenute()
{
    QMutexLocker blocco(&m_mutex);
    for (const QString &nome : std::as_const(m_trattenute))
        QFile::rename(file(nome, trattenuta), file(nome, pronta));
    // The set is emptied even for names whose file was gone and did not rename.
    m_trattenute.clear();
}

bool CodaInvio::nomina(const QString &id, const QString &nome)
{
    QMutexLocker blocco(&m_mutex);
    const QString percorso = file(base(id), trattenuta);
    QFile letto(percorso);
    if (!letto.open(QIODevice::ReadOnly))
        return false;
    std::optional<EsercitazioneRegistrata> e = esercitazioneDa(letto.readAll());
    letto.close();
    // A file whose JSON carries another id is left in place and reported as not held.
    if (!e || e->id != id)
        return false;
    e->alunno = normalizzaNome(nome);
    // Written ready under its other name first: a crash between leaves two
    // files of one practice, which the server stores once.
    if (!scrivi(file(base(id), pronta), *e))
        return false;
    QFile::remove(percorso);
    m_trattenute.remove(base(id));
    return true;
}

QStringList CodaInvio::pronte(std::chrono::milliseconds trattenimento)
{
    QDir cartella(m_cartella);
    {
        QMutexLocker blocco(&m_mutex);
        const QDateTime adesso = QDateTime::currentDateTimeUtc();
        const QFileInfoList trattenute =
            cartella.entryInfoList({QStringLiteral("*") + trattenuta}, QDir::Files, QDir::Time | QDir::Reversed);
        for (const QFileInfo &info : trattenute) {
            // Age runs from the last write: with a 60 s hold, a file written 59 s ago is skipped
            // and one written 61 s ago goes ready.
            if (info.lastModified().msecsTo(adesso) < trattenimento.count())
                continue;
            // completeBaseName drops only the last suffix: "abc.trattenuta" gives "abc".
            const QString nome = info.completeBaseName();
            QFile::rename(info.filePath(), file(nome, pronta));
            m_trattenute.remove(nome);
        }
    }
    QStringList elenco;
    const QFileInfoList file =
        cartella.entryInfoList({QStringLiteral("*") + pronta}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : file)
        elenco.append(info.filePath());
    return elenco;
}

std::optional<EsercitazioneRegistrata> CodaInvio::leggi(const QString &percorso)
{
    QFile letto(percorso);
    if (!letto.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<EsercitazioneRegistrata> e = esercitazioneDa(letto.readAll());
    letto.close();
    // Only a file that opens but does not parse is renamed, which takes it out of the "*.json"
    // listing. A file that cannot be opened stays where it is.
    if (!e)
        QFile::rename(percorso, percorso + QStringLiteral(".illeggibile"));
    return e;
}

void CodaInvio::togli(const QString &percorso)
{
    QFile::remove(percorso);
}

int CodaInvio::quante() const
{
    // Counts both suffixes for the whole folder, including files another program holds;
    // ".illeggibile" names match neither pattern.
    return int(QDir(m_cartella)
                   .entryList({QStringLiteral("*") + pronta, QStringLiteral("*") + trattenuta}, QDir::Files)
                   .size());
}
