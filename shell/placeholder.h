/*
 * Declares the main-window factory that takes the session and its services.
 */
#pragma once
#include <QWidget>
struct Sessione;
struct Services;
QWidget *createMainWindow(Sessione &sessione, Services &services);
