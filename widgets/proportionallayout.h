#pragma once

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QVector>

class QWidget;

// Design coordinates are twips: 15 twips to a pixel at 96 dpi.
constexpr double twipsPerPixel = 15.0;
int twipsToPixels(double twips);
// Places a control at its design position, given in twips.
void placeTwips(QWidget *control, int left, int top, int width, int height);

// Records where every control of a screen sits as a fraction of the screen's
// inner area and re-places every control from those fractions on each resize.
// Fonts are not touched.
class ProportionalLayout
{
public:
    // Records all descendants of screen (widgets only) against its current size.
    void record(QWidget *screen);
    // Panels anchored to an edge: on apply they take only the new width.
    void anchorLeft(QWidget *panel);
    void anchorRight(QWidget *panel);
    // Leaves a control where it is (for example a control placed by hand).
    void skip(QWidget *control);
    void apply();

    int count() const { return m_entries.size(); }

private:
    struct Entry
    {
        QPointer<QWidget> control;
        float width = 0, height = 0, top = 0, left = 0;
    };
    QPointer<QWidget> m_screen;
    QVector<Entry> m_entries;
    QSet<QWidget *> m_left, m_right, m_skipped;
};
