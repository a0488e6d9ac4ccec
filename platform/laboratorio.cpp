#include "platform/laboratorio.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString seguito = QStringLiteral(" Il registro resta su questo computer finché il tecnico non lo corregge.");

// A value of conninfo: in quotes, with quotes and backslashes escaped.
QString valoreConninfo(QString valore)
{
    valore.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    valore.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + valore + QLatin1Char('\'');
}

} // namespace

QString ConfigurazioneLaboratorio::opzioniConnessione() const
{
    // A pupil's practice waits in the outbox rather than on a server that does not answer;
    // a connection that dies mid-send (a cable pulled) gives up after 10 s, not TCP's minutes.
    QString opzioni = QStringLiteral("connect_timeout=5;tcp_user_timeout=10000");
    if (tls == ModoTls::VerificaCompleta)
        opzioni += QStringLiteral(";sslmode=verify-full;sslrootcert=") + valoreConninfo(ca);
    else
        opzioni += QStringLiteral(";sslmode=prefer");
    return opzioni;
}

LetturaLaboratorio leggiLaboratorio()
{
    QSettings impostazioni(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("moltiplicazioni"),
                           QStringLiteral("laboratorio"));
    // Only the system file: no fallback to anything of the user's.
    impostazioni.setFallbacksEnabled(false);
    LetturaLaboratorio lettura;
    lettura.file = impostazioni.fileName();
    const QFileInfo info(lettura.file);
    if (!info.exists())
        return lettura;
    // arg with two values replaces both in one pass: a %1 typed in the file stays as typed.
    auto errore = [&](const QString &frase, const QString &valore = {}) {
        lettura.errore = (valore.isNull() ? frase.arg(lettura.file) : frase.arg(lettura.file, valore)) + seguito;
        return lettura;
    };
    auto testo = [&](const QString &chiave, const QString &altrimenti = {}) {
        // Unquoted, a value with commas reads as a list; the README asks for
        // quotes, and a list is put back together all the same.
        const QVariant valore = impostazioni.value(chiave, altrimenti);
        return valore.userType() == QMetaType::QStringList ? valore.toStringList().join(QLatin1Char(','))
                                                           : valore.toString();
    };
    // QSettings reads an unreadable file as an empty one; the README has the
    // file readable by the lab's users only, so a teacher's account may be left out.
    if (!info.isReadable())
        return errore(QStringLiteral("Questo utente non può leggere %1, la configurazione del laboratorio."));
    if (impostazioni.status() != QSettings::NoError)
        return errore(QStringLiteral("Il file %1 non è scritto come deve."));

    ConfigurazioneLaboratorio c;
    c.host = testo(QStringLiteral("server/host")).trimmed();
    if (c.host.isEmpty())
        return errore(QStringLiteral("Nel file %1 manca il server (host nel gruppo [server])."));
    const QVariant porta = impostazioni.value(QStringLiteral("server/porta"));
    if (porta.isValid()) {
        bool numero = false;
        c.porta = porta.toString().trimmed().toInt(&numero);
        if (!numero || c.porta < 1 || c.porta > 65535)
            return errore(QStringLiteral("Nel file %1 la porta del server non è un numero da 1 a 65535."));
    }
    c.database = testo(QStringLiteral("server/database"), c.database).trimmed();
    if (c.database.isEmpty())
        return errore(QStringLiteral("Nel file %1 il nome del database è vuoto."));
    const QString tls = testo(QStringLiteral("server/tls"), QStringLiteral("verify-full")).trimmed();
    if (tls == QLatin1String("verify-full"))
        c.tls = ModoTls::VerificaCompleta;
    else if (tls == QLatin1String("prefer"))
        c.tls = ModoTls::Preferito;
    else
        return errore(QStringLiteral("Nel file %1 tls vale \"%2\": può valere solo verify-full oppure prefer."), tls);
    c.ca = testo(QStringLiteral("server/ca")).trimmed();
    if (c.tls == ModoTls::VerificaCompleta) {
        if (c.ca.isEmpty())
            return errore(
                QStringLiteral("Nel file %1 manca il certificato della scuola (ca), che verify-full chiede."));
        // QPSQL turns every ';' of the options into a blank, quotes or not.
        if (c.ca.contains(QLatin1Char(';')))
            return errore(QStringLiteral("Nel file %1 il percorso del certificato (ca) contiene un punto e virgola."));
        if (!QFileInfo(c.ca).isReadable())
            return errore(QStringLiteral("Il certificato della scuola indicato in %1 non c'è o non si può leggere."));
    }
    c.classe = testo(QStringLiteral("laboratorio/classe")).trimmed();
    if (c.classe.isEmpty())
        return errore(QStringLiteral("Nel file %1 manca la classe (classe nel gruppo [laboratorio])."));
    c.ruoloAlunni = testo(QStringLiteral("laboratorio/ruolo_alunni")).trimmed();
    if (c.ruoloAlunni.isEmpty())
        return errore(
            QStringLiteral("Nel file %1 manca il ruolo degli alunni (ruolo_alunni nel gruppo [laboratorio])."));
    // A password is kept as written: blanks may be part of it.
    c.passwordAlunni = testo(QStringLiteral("laboratorio/password_alunni"));
    lettura.configurazione = c;
    return lettura;
}
