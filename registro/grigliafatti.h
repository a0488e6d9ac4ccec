#pragma once

#include <QWidget>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QTableView;
class ModelloFatti;
class Registro;

// The facts grid with its controls: which operation, the time within which a
// right answer counts as fluent, the legend of the colours, and the pupils
// who miss the chosen cell. The same part serves the class and one pupil.
class GrigliaFatti : public QWidget
{
    Q_OBJECT
public:
    GrigliaFatti(Registro &registro, const QString &nome, QWidget *parent = nullptr);

    // nothing: the whole class.
    void mostra(std::optional<QString> alunno);
    void ricarica();
    void setLavagna(bool lavagna);

    ModelloFatti &modello() const { return *m_modello; }
    QTableView *tabella() const { return m_tabella; }
    QComboBox *operazione() const { return m_operazione; }
    QDoubleSpinBox *soglia() const { return m_soglia; }
    QString alunniDellaCella() const;

private:
    void cellaScelta();

    Registro &m_registro;
    std::optional<QString> m_alunno;
    ModelloFatti *m_modello = nullptr;
    QComboBox *m_operazione = nullptr;
    QDoubleSpinBox *m_soglia = nullptr;
    QTableView *m_tabella = nullptr;
    QLabel *m_alunni = nullptr;
};
