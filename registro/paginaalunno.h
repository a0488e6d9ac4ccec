#pragma once

#include <QWidget>

class QChartView;
class QComboBox;
class QPlainTextEdit;
class QSortFilterProxyModel;
class QTableView;
class GrigliaFatti;
class ModelloEsercitazioni;
class Registro;

// One pupil: the facts grid, accuracy and median time practice by practice
// on a chart, and the list of practices, each opening its report lines.
class PaginaAlunno : public QWidget
{
    Q_OBJECT
public:
    PaginaAlunno(Registro &registro, QWidget *parent = nullptr);

    void ricarica();
    void mostra(const QString &nome);
    void setLavagna(bool lavagna);
    QString alunno() const;

    QComboBox *scelta() const { return m_scelta; }
    GrigliaFatti *griglia() const { return m_griglia; }
    ModelloEsercitazioni &esercitazioni() const { return *m_modello; }
    QTableView *tabella() const { return m_tabella; }
    QPlainTextEdit *righe() const { return m_righe; }
    QChartView *grafico() const { return m_grafico; }

private:
    void alunnoCambiato();
    void aggiornaGrafico();
    void apriEsercitazione(const QModelIndex &index);

    Registro &m_registro;
    bool m_lavagna = false;
    QComboBox *m_scelta = nullptr;
    GrigliaFatti *m_griglia = nullptr;
    QChartView *m_grafico = nullptr;
    ModelloEsercitazioni *m_modello = nullptr;
    QSortFilterProxyModel *m_ordinato = nullptr;
    QTableView *m_tabella = nullptr;
    QPlainTextEdit *m_righe = nullptr;
};
