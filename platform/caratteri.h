#pragma once

#include <QString>

#include <string>
#include <thread>

// Reading fontconfig's configuration is most of what a Qt program's first
// text costs. Started before the application connects to the display, it runs
// on another core meanwhile; the screens' "Arial" is looked up there too.
class PreparazioneCaratteri
{
public:
    PreparazioneCaratteri();
    ~PreparazioneCaratteri();
    PreparazioneCaratteri(const PreparazioneCaratteri &) = delete;
    PreparazioneCaratteri &operator=(const PreparazioneCaratteri &) = delete;

    // Waits for the preparation, before anything draws a text.
    void attendi();

private:
    std::thread m_lettura;
    std::string m_arial;
};

// The installed family that stands for "Arial": itself where installed, else
// the one fontconfig offers for it, as Qt would pick. Asking Qt for that
// family spares it a search of every font. "Arial" until prepared.
QString famigliaArial();
