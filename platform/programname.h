#pragma once

#include <QString>

// The name the program was started under (argv[0]), without folder and
// extension, case kept; a link under another name gives another name.
QString programNameFrom(const char *argv0);
