#pragma once

class QWidget;

// Maximizes with or without a window manager: under a bare X server a
// maximize request alone leaves a small window, so the geometry is set first.
void showMaximizedOnScreen(QWidget *window);

// Brings a window already on screen to the front and gives it the focus;
// false, doing nothing, when it is not shown yet.
bool raiseIfShown(QWidget *window);

// Centres a fixed-size window on the screen it would appear on.
void centreOnScreen(QWidget *window);
