#pragma once

#include <sys/types.h>

// What the private servers' fixtures share about their processes.

void sleepMs(int ms);
// True once pid has ended (and been reaped), within timeoutMs.
bool waitForEnd(pid_t pid, int timeoutMs);
