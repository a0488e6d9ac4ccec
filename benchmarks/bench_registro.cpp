// The class register with a realistic load: one class of 25 pupils, 200
// practices of 20 operations each per school year, made by a seeded generator
// so every run writes the same register. Prints, for the years asked:
//   - how long building it through salva() took;
//   - the time to save one practice beside a bare SQLite transaction writing
//     the same rows on the same disk (the floor no register gets under);
//   - the class view, the class facts grid, one pupil's grid and list, the
//     CSV export;
//   - the peak memory before and after browsing every view for every pupil.
// Figures only; there is nothing to pass or fail.
//
//   bench_registro [--anni N]   N school years (1 by default; 10 for the large register)
//   bench_registro --demo PATH [--anni N]  writes one school year (or N) into PATH for a teacher to open
//   bench_registro --anni N --da PATH      measures a copy of a register --demo wrote, without building it
//                                          again; opening it times the migration of an older schema
//   bench_registro --server [--anni N]     the same class sent by the lab's path to a private PostgreSQL
//                                          server, its views read as the class's teacher over loopback,
//                                          beside the bare scan of the same answers as the superuser

#include "model/ripasso.h"
#include "platform/registro.h"
#include "platform/registrosqlite.h"
#include "platform/salvataggio.h"
#include "registro/csv.h"

#ifdef REGISTRO_SERVER
#include "laboratorio/serverlaboratorio.h"
#include "platform/invioserver.h"
#include "platform/registroserver.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int esercitazioniPerAnno = 200;
constexpr int operazioniPerEsercitazione = 20;
constexpr unsigned semeFisso = 20260913;

// As typed at the keyboard: "Nicolo'" is how a child writes "Nicolò" on a
// keyboard without the accented letter; "Noè" is typed with it.
const std::array<const char *, 25> nomiAlunni = {
    "Alessandro", "Beatrice", "Chiara",   "Davide", "Elisa",  "Francesco", "Giulia",  "Lorenzo", "Martina",
    "Matteo",     "Nicolo'",  "Noè",      "Sofia",  "Aurora", "Leonardo",  "Ginevra", "Tommaso", "Alice",
    "Riccardo",   "Emma",     "Gabriele", "Anna",   "Pietro", "Vittoria",  "Edoardo",
};

// What a pupil is like: how often right at the first answer at the start of
// the year and how much better by June, how quick, and the few facts that
// trouble them.
struct Profilo
{
    QString nome;
    double precisioneIniziale = 0.7;
    double miglioramento = 0.15;
    double secondiTipici = 5;
    std::vector<std::pair<int, int>> fattiDifficili;
};

class Generatore
{
public:
    Generatore()
        : m_rng(semeFisso)
    {
        for (const char *nome : nomiAlunni) {
            Profilo p;
            p.nome = normalizzaNome(QString::fromUtf8(nome));
            p.precisioneIniziale = reale(0.55, 0.85);
            p.miglioramento = reale(0.05, 0.2);
            p.secondiTipici = reale(3, 7);
            const int difficili = intero(2, 5);
            for (int i = 0; i < difficili; ++i) {
                // The hard facts sit in the upper tables, as they do in class.
                const int a = intero(6, 9), b = intero(3, 9);
                p.fattiDifficili.emplace_back(a, b);
            }
            m_profili.push_back(p);
        }
    }

    const std::vector<Profilo> &profili() const { return m_profili; }

    // Every practice of the school year that starts in September of anno, in time order.
    std::vector<EsercitazioneRegistrata> annoScolastico(int anno, int annoDellaClasse)
    {
        const QDate inizio(anno, 9, 12);
        const QDate fine(anno + 1, 6, 8);
        std::vector<QDate> giorniDiScuola;
        for (QDate d = inizio; d <= fine; d = d.addDays(1)) {
            if (d.dayOfWeek() <= 5)
                giorniDiScuola.push_back(d);
        }
        std::vector<EsercitazioneRegistrata> tutte;
        tutte.reserve(m_profili.size() * esercitazioniPerAnno);
        for (const Profilo &p : m_profili) {
            std::vector<QDateTime> istanti;
            for (int i = 0; i < esercitazioniPerAnno; ++i) {
                const QDate d = giorniDiScuola.at(std::size_t(intero(0, int(giorniDiScuola.size()) - 1)));
                // 8:30 to 12:59, when the class has the computer room.
                istanti.emplace_back(d, QTime(8, 30).addSecs(60 * intero(0, 269)));
            }
            std::sort(istanti.begin(), istanti.end());
            for (const QDateTime &quando : istanti) {
                const double parteAnno = double(inizio.daysTo(quando.date())) / double(inizio.daysTo(fine));
                tutte.push_back(esercitazione(p, quando, parteAnno, annoDellaClasse));
            }
        }
        std::sort(tutte.begin(), tutte.end(), [](const EsercitazioneRegistrata &x, const EsercitazioneRegistrata &y) {
            return x.quando < y.quando;
        });
        return tutte;
    }

private:
    int intero(int da, int a) { return std::uniform_int_distribution<int>(da, a)(m_rng); }
    double reale(double da, double a) { return std::uniform_real_distribution<double>(da, a)(m_rng); }
    bool probabile(double p) { return reale(0, 1) < p; }

    // QUuid::createUuid draws from the system; these come from the seed.
    QString uuid()
    {
        std::array<uchar, 16> b{};
        for (uchar &x : b)
            x = uchar(intero(0, 255));
        b[6] = uchar((b[6] & 0x0f) | 0x40);
        b[8] = uchar((b[8] & 0x3f) | 0x80);
        const QUuid u(uint(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]), ushort(b[4] << 8 | b[5]),
                      ushort(b[6] << 8 | b[7]), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        return u.toString(QUuid::WithoutBraces);
    }

    EsercitazioneRegistrata esercitazione(const Profilo &p, const QDateTime &quando, double parteAnno,
                                          int annoDellaClasse)
    {
        EsercitazioneRegistrata e;
        e.id = uuid();
        e.quando = quando;
        e.alunno = p.nome;
        const bool moltiplicazioni = probabile(0.8);
        e.nomeOperazione =
            moltiplicazioni ? QStringLiteral("MOLTIPLICAZIONI") : QStringLiteral("ADDIZIONI-SOTTRAZIONI");
        e.codiceOperazione = moltiplicazioni ? 4 : 3;
        e.obiettivo = intero(1, 5);
        e.livello = intero(1, 4);
        e.ripasso = probabile(0.1);
        e.finita = true;
        // Each later year of the class starts a little better than the last.
        const double precisione =
            std::min(0.97, p.precisioneIniziale + p.miglioramento * parteAnno + 0.02 * annoDellaClasse);
        const double lentezza = 1.0 - 0.3 * parteAnno;
        int giusteSubito = 0;
        for (int i = 0; i < operazioniPerEsercitazione; ++i) {
            RispostaRegistrata r;
            int risultato = 0;
            bool difficile = false;
            if (moltiplicazioni) {
                r.termine1 = intero(1, 10);
                r.termine2 = intero(1, 10);
                r.tipo = QStringLiteral("x");
                risultato = r.termine1 * r.termine2;
                for (const auto &[a, b] : p.fattiDifficili) {
                    if ((a == r.termine1 && b == r.termine2) || (a == r.termine2 && b == r.termine1))
                        difficile = true;
                }
            } else if (probabile(0.5)) {
                r.termine1 = intero(1, 10);
                r.termine2 = intero(1, 10);
                r.tipo = QStringLiteral("+");
                risultato = r.termine1 + r.termine2;
            } else {
                r.termine1 = intero(2, 20);
                r.termine2 = intero(1, std::min(10, r.termine1));
                r.tipo = QStringLiteral("-");
                risultato = r.termine1 - r.termine2;
            }
            r.modello = 1;
            r.incognita = QStringLiteral("risultato");
            const QString segno = r.tipo == QLatin1String("x") ? QStringLiteral("x") : r.tipo;
            r.riga = QStringLiteral("%1 %2 %3 = ?").arg(r.termine1, 2).arg(segno).arg(r.termine2, 2);
            r.primaGiusta = probabile(difficile ? precisione - 0.35 : precisione);
            double secondi = p.secondiTipici * lentezza * std::exp(reale(-0.5, 0.5));
            if (difficile)
                secondi *= 1.8;
            if (!r.primaGiusta)
                secondi += reale(1, 4);
            r.secondi = std::clamp(std::round(secondi), 1.0, 15.0);
            QString riportata = QStringLiteral(" %1 %2 %3 = ").arg(r.termine1, 2).arg(segno).arg(r.termine2, 2);
            if (r.primaGiusta) {
                ++giusteSubito;
                r.risposte = {QString::number(risultato)};
                riportata += QString::number(risultato) + QStringLiteral("  ");
            } else {
                const int sbagliata = std::max(0, risultato + (probabile(0.5) ? 1 : -1) * intero(1, 3));
                r.risposte = {QString::number(sbagliata)};
                riportata += QString::number(sbagliata) + QStringLiteral("* ");
                if (probabile(0.8)) {
                    r.risposte << QString::number(risultato);
                    riportata += QString::number(risultato) + QStringLiteral("  ");
                } else {
                    // Two misses: the trainer offers help, then shows the solution.
                    r.aiutoOfferto = true;
                    r.aiutoAccettato = probabile(0.6);
                    r.rifiuti = r.aiutoAccettato ? 0 : 1;
                    r.soluzioneMostrata = true;
                    r.risposte << QString::number(sbagliata + 1);
                    riportata += QString::number(sbagliata + 1) + QStringLiteral("* ") + QString::number(risultato)
                        + QStringLiteral("°  ");
                }
            }
            const int riempimento = std::max(0, 38 - int(riportata.size()));
            riportata += QString(riempimento, QLatin1Char('.'))
                + QStringLiteral(" (s.%1%2)").arg(r.secondi < 10 ? QStringLiteral(" ") : QString()).arg(r.secondi);
            e.righe << riportata;
            e.secondiTotali += int(r.secondi);
            e.risposte.push_back(r);
        }
        const double quota = double(giusteSubito) / operazioniPerEsercitazione;
        e.giudizio = quota >= 0.95 ? QStringLiteral("OTTIMO")
            : quota >= 0.85        ? QStringLiteral("DISTINTO")
            : quota >= 0.7         ? QStringLiteral("BUONO")
            : quota >= 0.6         ? QStringLiteral("SUFFICIENTE")
                                   : QStringLiteral("NON SUFFICIENTE");
        e.righe << QStringLiteral("Esatte al primo colpo: %1 su %2").arg(giusteSubito).arg(operazioniPerEsercitazione)
                << QStringLiteral("Tempo totale: %1 secondi").arg(e.secondiTotali);
        return e;
    }

    std::mt19937 m_rng;
    std::vector<Profilo> m_profili;
};

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double millisecondi(const std::function<void()> &lavoro)
{
    QElapsedTimer timer;
    timer.start();
    lavoro();
    return timer.nsecsElapsed() / 1e6;
}

double medianaDi(int volte, const std::function<void()> &lavoro)
{
    std::vector<double> tempi;
    for (int i = 0; i < volte; ++i)
        tempi.push_back(millisecondi(lavoro));
    return mediana(tempi);
}

// The teacher's views on a register, each the median of volte runs, printed
// with the suffix that names the back end ("" or "_server").
void misuraViste(const Registro &registro, const Generatore &generatore, const QDateTime &adesso, int anni, int volte,
                 const char *suffisso, const QString &dopoClasse = {})
{
    const QString alunno = generatore.profili().front().nome;
    FiltroRisposte moltiplicazioni;
    moltiplicazioni.tipo = QStringLiteral("x");
    FiltroRisposte diUnAlunno = moltiplicazioni;
    diUnAlunno.alunno = alunno;
    const double classe = medianaDi(volte, [&] { registro.classe(adesso); });
    // The class view's column of facts due today: the review's rule for every pupil.
    const double dovuti = medianaDi(volte, [&] {
        for (const Profilo &p : generatore.profili())
            dovutiOggi(registro, p.nome, adesso.date());
    });
    const double fatti = medianaDi(volte, [&] { registro.fatti(moltiplicazioni); });
    const double fattiAlunno = medianaDi(volte, [&] { registro.fatti(diUnAlunno); });
    const double elenco = medianaDi(volte, [&] { registro.esercitazioni(alunno); });
    std::printf("classe%s anni=%d mediana_ms=%.1f%s volte=%d\n", suffisso, anni, classe, qPrintable(dopoClasse), volte);
    std::printf("dovuti_classe%s anni=%d mediana_ms=%.1f volte=%d\n", suffisso, anni, dovuti, volte);
    std::printf("fatti_classe%s anni=%d mediana_ms=%.1f volte=%d\n", suffisso, anni, fatti, volte);
    std::printf("fatti_alunno%s anni=%d mediana_ms=%.1f volte=%d\n", suffisso, anni, fattiAlunno, volte);
    std::printf("esercitazioni_alunno%s anni=%d mediana_ms=%.1f volte=%d\n", suffisso, anni, elenco, volte);
    std::fflush(stdout);
}

long picoMemoriaKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &riga : status.readAll().split('\n')) {
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Brings the peak down to what the process holds now (Linux 4.0 and later),
// so that a later peak tells what came after, not the generator's years of
// practices. False where the kernel does not allow it.
bool azzeraPicco()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The floor: the same rows a practice brings (one practice, 20 operations)
// into two plain tables, no index beyond the row ids, no name lookup, one
// transaction, on the same disk. The synchronous setting is left at SQLite's
// default, as the register leaves it.
class Pavimento
{
public:
    explicit Pavimento(const QString &percorso)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome());
        db.setDatabaseName(percorso);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        q.exec(QStringLiteral("CREATE TABLE pratiche (id INTEGER PRIMARY KEY, uuid TEXT, quando TEXT, alunno TEXT,"
                              " nome TEXT, codice INTEGER, obiettivo INTEGER, livello INTEGER, secondi INTEGER,"
                              " giudizio TEXT, finita BOOLEAN, ripasso BOOLEAN)"));
        q.exec(QStringLiteral("CREATE TABLE risposte (id INTEGER PRIMARY KEY, pratica INTEGER, posizione INTEGER,"
                              " termine1 INTEGER, termine2 INTEGER, tipo TEXT, modello INTEGER, incognita TEXT,"
                              " riga TEXT, date TEXT, prima BOOLEAN, offerto BOOLEAN, accettato BOOLEAN,"
                              " rifiuti INTEGER, intervento BOOLEAN, soluzione BOOLEAN, secondi DOUBLE)"));
        q.exec(QStringLiteral("PRAGMA synchronous"));
        m_sincrono = q.next() ? q.value(0).toInt() : -1;
    }
    ~Pavimento() { QSqlDatabase::removeDatabase(nome()); }
    Pavimento(const Pavimento &) = delete;
    Pavimento &operator=(const Pavimento &) = delete;

    int sincrono() const { return m_sincrono; }

    bool scrivi(const EsercitazioneRegistrata &e)
    {
        QSqlDatabase db = QSqlDatabase::database(nome(), false);
        QSqlQuery q(db);
        bool ok = q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO pratiche (uuid, quando, alunno, nome, codice, obiettivo, livello,"
                                 " secondi, giudizio, finita, ripasso) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &v :
             {QVariant(e.id), QVariant(e.quando.toString(Qt::ISODateWithMs)), QVariant(e.alunno),
              QVariant(e.nomeOperazione), QVariant(e.codiceOperazione), QVariant(e.obiettivo), QVariant(e.livello),
              QVariant(e.secondiTotali), QVariant(e.giudizio), QVariant(e.finita), QVariant(e.ripasso)})
            q.addBindValue(v);
        ok = ok && q.exec();
        const QVariant pratica = q.lastInsertId();
        QSqlQuery r(db);
        r.prepare(QStringLiteral("INSERT INTO risposte (pratica, posizione, termine1, termine2, tipo, modello,"
                                 " incognita, riga, date, prima, offerto, accettato, rifiuti, intervento,"
                                 " soluzione, secondi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; ok && i < e.risposte.size(); ++i) {
            const RispostaRegistrata &x = e.risposte.at(i);
            for (const QVariant &v : {pratica, QVariant(i), QVariant(x.termine1), QVariant(x.termine2),
                                      QVariant(x.tipo), QVariant(x.modello), QVariant(x.incognita), QVariant(x.riga),
                                      QVariant(x.risposte.join(QLatin1Char(','))), QVariant(x.primaGiusta),
                                      QVariant(x.aiutoOfferto), QVariant(x.aiutoAccettato), QVariant(x.rifiuti),
                                      QVariant(x.intervento), QVariant(x.soluzioneMostrata), QVariant(x.secondi)})
                r.addBindValue(v);
            ok = r.exec();
        }
        return q.exec(QStringLiteral("COMMIT")) && ok;
    }

private:
    static QString nome() { return QStringLiteral("pavimento"); }
    int m_sincrono = -1;
};

// The teacher's export, as the register view writes it: every operation of
// every pupil, streamed into a file.
bool esportaCsv(const Registro &registro, const QString &percorso)
{
    return salvaFile(percorso, [&](QIODevice &file) { return scriviRisposteCsv(file, registro, FiltroRisposte{}); });
}

// Lines of a file: the export's rows and its header, none of its fields
// breaking a line.
qint64 righeDi(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 righe = 0;
    while (!file.atEnd()) {
        file.readLine();
        ++righe;
    }
    return righe;
}

// Builds the register through the public salva(), as the trainers fill it.
bool costruisci(Registro &registro, Generatore &generatore, int anni, int primoAnno, int &esercitazioni,
                EsercitazioneRegistrata *ultima)
{
    esercitazioni = 0;
    for (int a = 0; a < anni; ++a) {
        const std::vector<EsercitazioneRegistrata> anno = generatore.annoScolastico(primoAnno + a, a);
        for (const EsercitazioneRegistrata &e : anno) {
            if (registro.salva(e) != Esito::Fatto) {
                std::fprintf(stderr, "salva failed: %s\n", qPrintable(registro.messaggio()));
                return false;
            }
            ++esercitazioni;
        }
        if (ultima && !anno.empty())
            *ultima = anno.back();
    }
    return true;
}

int demo(const QString &percorso, int anni)
{
    if (QFileInfo::exists(percorso)) {
        std::fprintf(stderr, "%s exists already: a register is never overwritten\n", qPrintable(percorso));
        return 1;
    }
    // The register makes its own folder, for its owner alone, as the program does.
    Generatore generatore;
    RegistroSqlite registro(percorso);
    int esercitazioni = 0;
    const int primoAnno = 2025 - anni + 1;
    if (!registro.utilizzabile() || !costruisci(registro, generatore, anni, primoAnno, esercitazioni, nullptr))
        return 1;
    if (registro.impostaPassword(QStringLiteral("demo")) != Esito::Fatto) {
        std::fprintf(stderr, "the password could not be set\n");
        return 1;
    }
    const QString anniScolastici = anni == 1 ? QStringLiteral("anno scolastico 2025/26")
                                             : QStringLiteral("anni scolastici dal %1/%2 al 2025/26")
                                                   .arg(primoAnno)
                                                   .arg((primoAnno + 1) % 100, 2, 10, QLatin1Char('0'));
    std::printf("Registro di prova scritto in %s: %d alunni, %d esercitazioni (%s).\n",
                qPrintable(QFileInfo(percorso).absoluteFilePath()), int(generatore.profili().size()), esercitazioni,
                qPrintable(anniScolastici));
    std::printf("Password dell'insegnante: demo\n");
    return 0;
}

int misura(int anni, const QString &esistente)
{
    QTemporaryDir cartella;
    if (!cartella.isValid())
        return 1;
    const int primoAnno = 2025 - anni + 1;
    Generatore generatore;
    const QString percorso = cartella.filePath(QStringLiteral("registro.sqlite"));
    if (!esistente.isEmpty() && !QFile::copy(esistente, percorso)) {
        std::fprintf(stderr, "%s could not be copied\n", qPrintable(esistente));
        return 1;
    }
    QElapsedTimer costruzione;
    costruzione.start();
    RegistroSqlite registro(percorso);
    if (!registro.utilizzabile())
        return 1;

    int esercitazioni = 0;
    EsercitazioneRegistrata ultima;
    if (esistente.isEmpty()) {
        if (!costruisci(registro, generatore, anni, primoAnno, esercitazioni, &ultima))
            return 1;
        std::printf("costruzione anni=%d esercitazioni=%d risposte=%d via=salva secondi=%.1f file_mb=%.1f\n", anni,
                    esercitazioni, esercitazioni * operazioniPerEsercitazione, costruzione.nsecsElapsed() / 1e9,
                    QFileInfo(percorso).size() / 1048576.0);
    } else {
        // Opening brings an older schema up to date.
        std::printf("apertura anni=%d da=%s secondi=%.2f file_mb=%.1f\n", anni, qPrintable(esistente),
                    costruzione.nsecsElapsed() / 1e9, QFileInfo(percorso).size() / 1048576.0);
        for (const Profilo &p : generatore.profili()) {
            const QVector<RiassuntoEsercitazione> elenco = registro.esercitazioni(p.nome);
            if (!elenco.isEmpty() && elenco.back().quando > ultima.quando)
                ultima.quando = elenco.back().quando;
        }
    }
    std::fflush(stdout);
    // The saves and the floor take turns, so both meet the same load on the machine.
    {
        Pavimento pavimento(cartella.filePath(QStringLiteral("pavimento.sqlite")));
        const std::vector<EsercitazioneRegistrata> nuove = generatore.annoScolastico(primoAnno + anni, anni);
        std::vector<double> salvataggi, nudi;
        constexpr int volte = 50;
        for (int i = 0; i < volte; ++i) {
            const EsercitazioneRegistrata &e = nuove.at(std::size_t(i));
            salvataggi.push_back(millisecondi([&] { registro.salva(e); }));
            nudi.push_back(millisecondi([&] { pavimento.scrivi(e); }));
        }
        const double s = mediana(salvataggi), p = mediana(nudi);
        std::printf("salva anni=%d mediana_ms=%.2f pavimento_ms=%.2f rapporto=%.2f synchronous=%d volte=%d\n", anni, s,
                    p, p > 0 ? s / p : 0, pavimento.sincrono(), volte);
    }

    // The first list of names loads the collation tables, which any program
    // sorting names holds: the baseline has them, so the growth is the register's.
    registro.alunni();
    const bool piccoAzzerato = azzeraPicco();
    const long memoriaPrima = picoMemoriaKb();

    const int volte = anni > 1 ? 3 : 5;
    const QDateTime adesso = ultima.quando.addDays(1);
    FiltroRisposte moltiplicazioni;
    moltiplicazioni.tipo = QStringLiteral("x");
    misuraViste(registro, generatore, adesso, anni, volte, "");

    // Browsing: what a teacher opens, for every pupil in turn.
    const double navigazione = millisecondi([&] {
        registro.classe(adesso);
        registro.fatti(moltiplicazioni);
        for (const Profilo &p : generatore.profili()) {
            FiltroRisposte filtro = moltiplicazioni;
            filtro.alunno = p.nome;
            registro.fatti(filtro);
            const QVector<RiassuntoEsercitazione> elenco = registro.esercitazioni(p.nome);
            if (!elenco.isEmpty()) {
                registro.esercitazione(elenco.back().id);
                registro.righe(elenco.back().id);
            }
        }
    });
    const long memoriaDopo = picoMemoriaKb();
    std::printf("navigazione anni=%d alunni=%d ms=%.1f\n", anni, int(generatore.profili().size()), navigazione);
    std::printf("memoria anni=%d vmhwm_prima_kb=%ld vmhwm_dopo_kb=%ld crescita_kb=%ld picco_azzerato=%d\n", anni,
                memoriaPrima, memoriaDopo, memoriaDopo - memoriaPrima, piccoAzzerato ? 1 : 0);
    std::fflush(stdout);

    // The export last: it holds every operation at once, and would hide the browsing's peak.
    const QString csv = cartella.filePath(QStringLiteral("esportazione.csv"));
    bool esportato = true;
    const double esportazione =
        medianaDi(anni > 1 ? 2 : 3, [&] { esportato = esportaCsv(registro, csv) && esportato; });
    const qint64 righe = esportato ? righeDi(csv) - 1 : -1;
    std::printf("esportazione_csv anni=%d mediana_ms=%.1f righe=%lld csv_mb=%.1f vmhwm_dopo_kb=%ld\n", anni,
                esportazione, static_cast<long long>(righe), QFileInfo(csv).size() / 1048576.0, picoMemoriaKb());
    return 0;
}

#ifdef REGISTRO_SERVER
int misuraServer(int anni)
{
    const QString perche = PostgresFixture::unavailableReason();
    if (!perche.isEmpty()) {
        std::fprintf(stderr, "--server: %s\n", qPrintable(perche));
        return 1;
    }
    ServerLaboratorio server;
    if (!server.prepara()) {
        std::fprintf(stderr, "--server: %s\n", qPrintable(server.errore()));
        return 1;
    }
    const int primoAnno = 2025 - anni + 1;
    Generatore generatore;
    QElapsedTimer costruzione;
    costruzione.start();
    int esercitazioni = 0;
    EsercitazioneRegistrata ultima;
    {
        InvioServer invio(server.configurazione());
        for (int a = 0; a < anni; ++a) {
            const std::vector<EsercitazioneRegistrata> anno = generatore.annoScolastico(primoAnno + a, a);
            for (const EsercitazioneRegistrata &e : anno) {
                if (invio.invia(e) != EsitoInvio::Salvata) {
                    std::fprintf(stderr, "sending failed: %s\n", qPrintable(invio.messaggio()));
                    return 1;
                }
                ++esercitazioni;
            }
            if (!anno.empty())
                ultima = anno.back();
        }
    }
    std::printf("costruzione_server anni=%d esercitazioni=%d risposte=%d via=aggiungi_esercitazione secondi=%.1f\n",
                anni, esercitazioni, esercitazioni * operazioniPerEsercitazione, costruzione.nsecsElapsed() / 1e9);
    // As a server that has run for a while has them: the planner's statistics.
    QSqlQuery(server.superutente()).exec(QStringLiteral("ANALYZE"));

    RegistroServer registro(server.configurazione(), QString::fromLatin1(ServerLaboratorio::docente4B),
                            QString::fromLatin1(ServerLaboratorio::passwordDocente));
    if (!registro.utilizzabile()) {
        std::fprintf(stderr, "%s\n", qPrintable(registro.messaggio()));
        return 1;
    }
    const int volte = anni > 1 ? 3 : 5;
    const QDateTime adesso = ultima.quando.addDays(1);
    // The floor: the same answers counted per pupil, by the superuser (no
    // row policies), with no medians or periods.
    QSqlDatabase superutente = server.superutente();
    const double pavimento = medianaDi(volte, [&] {
        QSqlQuery query(superutente);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT e.alunno, COUNT(*), SUM(CASE WHEN r.prima_giusta THEN 1 ELSE 0 END)"
                                  " FROM registro.risposte r JOIN registro.esercitazioni e ON r.esercitazione = e.id"
                                  " GROUP BY e.alunno"));
        while (query.next()) { }
    });
    misuraViste(registro, generatore, adesso, anni, volte, "_server",
                QStringLiteral(" pavimento_ms=%1").arg(pavimento, 0, 'f', 1));

    // The export streams: the peak should not grow with the rows.
    QTemporaryDir cartella;
    const QString csv = cartella.filePath(QStringLiteral("esportazione.csv"));
    bool esportato = true;
    const bool piccoAzzerato = azzeraPicco();
    const long memoriaPrima = picoMemoriaKb();
    const double esportazione =
        medianaDi(anni > 1 ? 2 : 3, [&] { esportato = esportaCsv(registro, csv) && esportato; });
    const qint64 righe = esportato ? righeDi(csv) - 1 : -1;
    std::printf("esportazione_csv_server anni=%d mediana_ms=%.1f righe=%lld vmhwm_prima_kb=%ld vmhwm_dopo_kb=%ld"
                " picco_azzerato=%d\n",
                anni, esportazione, static_cast<long long>(righe), memoriaPrima, picoMemoriaKb(),
                piccoAzzerato ? 1 : 0);
    return 0;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    int anni = 1;
    const int anniAt = int(argomenti.indexOf(QStringLiteral("--anni")));
    if (anniAt > 0)
        anni = argomenti.value(anniAt + 1).toInt();
    const int demoAt = int(argomenti.indexOf(QStringLiteral("--demo")));
    const int daAt = int(argomenti.indexOf(QStringLiteral("--da")));
    if (anni < 1 || (demoAt > 0 && demoAt + 1 >= argomenti.size()) || (daAt > 0 && daAt + 1 >= argomenti.size())) {
        std::fprintf(stderr, "usage: bench_registro [--anni N] [--demo PATH | --da PATH | --server]\n");
        return 2;
    }
    if (demoAt > 0)
        return demo(argomenti.at(demoAt + 1), anni);
    std::printf("bench_registro seme=%u alunni=%d esercitazioni_per_anno=%d operazioni=%d\n", semeFisso,
                int(nomiAlunni.size()), esercitazioniPerAnno, operazioniPerEsercitazione);
    if (argomenti.contains(QStringLiteral("--server"))) {
#ifdef REGISTRO_SERVER
        return misuraServer(anni);
#else
        std::fprintf(stderr, "--server needs the tests' PostgreSQL fixture: configure with BUILD_TESTING on\n");
        return 2;
#endif
    }
    return misura(anni, daAt > 0 ? argomenti.at(daAt + 1) : QString());
}
