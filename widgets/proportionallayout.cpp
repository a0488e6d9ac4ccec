/*
 * Keeps a screen's controls in proportion as the window resizes. record stores each non-window
 * descendant's geometry as fractions of the screen's width and height. apply multiplies those
 * fractions by the current size. Until record has run, apply does nothing.
 */
#include "widgets/proportionallayout.h"

#include <QWidget>
#include <cmath>

int twipsToPixels(double twips)
{
    // Rounds to the nearest pixel: 1500 twips gives 100 px, and 7 twips gives 0.
    return int(std::lround(twips / twipsPerPixel));
}

void placeTwips(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void ProportionalLayout::record(QWidget *screen)
{
    m_screen = screen;
    m_entries.clear();
    const double w = screen->width();
    const double h = screen->height();
    // A screen with no size yet records nothing, so there is no division by zero.
    if (w <= 0 || h <= 0)
        return;
    const auto children = screen->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->isWindow())
            continue;
        const QRect g = child->geometry();
        // Example: a child at x = 150 on a 600 px wide screen records left 0.25. At 1200 px wide,
        // apply places it at x = 300.
        m_entries.append({child, float(g.width() / w), float(g.height() / h), float(g.y() / h), float(g.x() / w)});
    }
}

void ProportionalLayout::anchorLeft(QWidget *panel)
{
    m_left.insert(panel);
}

void ProportionalLayout::anchorRight(QWidget *panel)
{
    m_right.insert(panel);
}

void ProportionalLayout::skip(QWidget *control)
{
    m_skipped.insert(control);
}

void ProportionalLayout::apply()
{
    if (!m_screen)
        return;
    const double w = m_screen->width();
    const double h = m_screen->height();
    for (const Entry &e : std::as_const(m_entries)) {
        QWidget *c = e.control;
        // A QPointer turns null once its control is deleted, so deleted controls are passed over.
        if (!c || m_skipped.contains(c))
            continue;
        const int width = int(std::lround(e.width * w));
        if (m_left.contains(c)) {
            // An anchored panel fills the whole height and keeps only its width fraction.
            c->setGeometry(0, 0, width, int(h));
        } else if (m_right.contains(c)) {
            c->setGeometry(int(w) - width, 0, width, int(h));
        } else {
            c->setGeometry(int(std::lround(e.left * w)), int(std::lround(e.top * h)), width,
                           int(std::lround(e.height * h)));
        }
    }
}
