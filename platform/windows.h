#pragma once

class QSize;
class QWidget;

// On a Wayland desktop the compositor alone places windows: a client can
// neither move its windows nor learn where they are, so it gives a small window
// its parent and the compositor puts it over that window.

// Maximizes with or without a window manager: under a bare X server a
// maximize request alone leaves a small window, so the geometry is set first.
// A Wayland compositor always maximizes; setting the geometry there would only
// make the window, restored from maximized, the whole output plus a title bar.
void showMaximizedOnScreen(QWidget *window);

// Brings a window already on screen to the front and gives it the focus;
// false, doing nothing, when it is not shown yet.
bool raiseIfShown(QWidget *window);

// A maximized screen that is already open is brought to the front, maximized
// again should the user have minimized it, never opened twice.
void bringMaximizedToFront(QWidget *window);

// Gives a fixed-size window its size (its own size hint when size is empty)
// and centres it on the screen it would appear on; on Wayland the compositor
// places it over its parent instead.
void centreOnScreen(QWidget *window, const QSize &size);
void centreOnScreen(QWidget *window);
