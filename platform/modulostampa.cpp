/*
 * Puts the printing module behind PrinterProvider. The first job loads the module and keeps its
 * provider for later jobs. If loading fails, the failure is remembered, and every job gets a
 * printer that draws nothing and fails at endDoc with the stored message.
 */
#include "platform/modulostampa.h"

#include "platform/modulo.h"

#include <QDebug>

namespace {
// Stands for the printer when the module is missing: the page is drawn on
// nothing and ends as a page that did not reach the printer, with the reason.
class StampanteMancante : public Printer
{
public:
    explicit StampanteMancante(QString errore)
        : m_errore(std::move(errore))
    { }
    QStringList fontNames() const override { return {QStringLiteral("Courier")}; }
    void paint(double, double, double, double, const Drawing &) override { }
    bool endDoc() override { return false; }
    QString errorString() const override { return m_errore; }

protected:
    void drawText(double, double, const QFont &, const QString &) override { }

private:
    QString m_errore;
};
} // namespace

ModuloStampa::ModuloStampa(QStringList cartelle)
    : m_cartelle(std::move(cartelle))
{ }

ModuloStampa::ModuloStampa()
    : ModuloStampa(cartelleModuli())
{ }

ModuloStampa::~ModuloStampa() = default;

PrinterProvider *ModuloStampa::stampanti()
{
    // The result of the first attempt is kept. Either a provider is held, or a non-empty m_errore
    // records the failure, so the module is searched for at most once.
    if (m_stampanti || !m_errore.isEmpty())
        return m_stampanti.get();
    QString motivo;
    if (auto entrata = reinterpret_cast<EntrataStampa>(
            entrataModulo(QString::fromLatin1(nomeModuloStampa), nomeEntrataStampa, &motivo, m_cartelle))) {
        // The provider comes from the module's entry function, and from then on it is owned here.
        m_stampanti.reset(entrata());
        return m_stampanti.get();
    }
    // The technical reason goes only to the log. The user sees the fixed text below.
    qWarning().noquote() << "Modulo di stampa:" << motivo;
    m_errore = QStringLiteral("il programma non trova la sua parte che stampa: va installato di nuovo.");
    return nullptr;
}

Printer *ModuloStampa::beginJob(QWidget *parent, const QString &pdfName)
{
    if (PrinterProvider *p = stampanti())
        return p->beginJob(parent, pdfName);
    // Each call replaces the previous failing printer, so the returned pointer stays valid until
    // the next beginJob.
    m_mancante = std::make_unique<StampanteMancante>(m_errore);
    return m_mancante.get();
}
