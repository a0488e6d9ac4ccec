#pragma once

#include <QFrame>
#include <QPointer>

class Annunciatore;
class QLabel;

// The statistics strip, hidden until the pupil asks for it: operations done,
// right and wrong answers, the last and the total seconds. A screen reader
// finds it as "Statistiche" with its figures as one sentence, announced as it
// comes up.
class Statistiche : public QFrame
{
    Q_OBJECT
public:
    // The key that shows or hides the strip: no keypad has a key for it.
    static constexpr Qt::Key tasto = Qt::Key_S;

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
    // So does the key, anywhere in finestra.
    void commutaConTasto(QWidget *finestra);
    void annunciaCon(Annunciatore *annunci) { m_annunci = annunci; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostra(bool visibile);
    // The figures as one sentence: the strip's accessible description.
    void aggiornaLettura();

    Annunciatore *m_annunci = nullptr;
    QWidget *m_sfondo = nullptr;
    QWidget *m_esito = nullptr;
    QPointer<QWidget> m_premutoSu;
    QLabel *m_operazioni = nullptr;
    QLabel *m_esatte = nullptr;
    QLabel *m_errate = nullptr;
    QLabel *m_tempoParziale = nullptr;
    QLabel *m_tempoTotale = nullptr;
};
