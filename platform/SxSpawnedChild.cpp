/*
 * Collects a child's exit status on a detached thread, retrying when a signal interrupts waitpid.
 */
#include "platform/SxSpawnedChild.h"

#include <cerrno>
#include <sys/wait.h>
#include <thread>

void sxReapChildAside(pid_t child)
{
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
}
