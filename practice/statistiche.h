#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;

// The statistics strip, hidden until the pupil asks for it: operations done,
// right and wrong answers, the last and the total seconds.
class Statistiche : public QFrame
{
    Q_OBJECT
public:
    explicit Statistiche(QWidget *parent);

    void svuota();
    void mostraOperazioni(const QString &testo);
    void mostraEsatte(const QString &testo);
    void mostraErrate(const QString &testo);
    void mostraTempi(const QString &parziale, const QString &totale);
    void svuotaTempoParziale();
    void svuotaTempoTotale();

    // A click on the background shows or hides the strip; a click on the
    // verdict shows it.
    void commutaConClic(QWidget *sfondo, QWidget *esito);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_sfondo = nullptr;
    QWidget *m_esito = nullptr;
    QPointer<QWidget> m_premutoSu;
    QLabel *m_operazioni = nullptr;
    QLabel *m_esatte = nullptr;
    QLabel *m_errate = nullptr;
    QLabel *m_tempoParziale = nullptr;
    QLabel *m_tempoTotale = nullptr;
};
