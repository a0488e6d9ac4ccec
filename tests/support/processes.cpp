/*
 * Millisecond sleeps, and a wait that polls every 20 ms for a child process to end.
 */
#include "support/processes.h"

#include <cerrno>
#include <sys/wait.h>
#include <time.h>

void sleepMs(int ms)
{
    const timespec pause{0, long(ms) * 1000000L};
    nanosleep(&pause, nullptr);
}

bool waitForEnd(pid_t pid, int timeoutMs)
{
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
        // ECHILD also counts as ended: there is nothing left to reap.
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        sleepMs(20);
    }
    return false;
}
