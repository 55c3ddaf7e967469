#include "BrowserLauncher.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace BrowserLauncher
{
#if JUCE_LINUX || JUCE_BSD
// The framework's launcher forks xdg-open and never waits, so each click
// left a defunct process in the host until it exited. Here an intermediate
// child starts the launcher in a session of its own and exits at once: it is
// reaped here, and the launcher, orphaned, is reaped by init. Between fork
// and exec only async-signal-safe calls are made, as the host has threads.
void Open(const juce::String& address)
{
    // The desktop's launcher, else the system's browser; the address goes in
    // as an argument, never into the command text.
    const std::string url = address.toStdString();
    const char* const argv[] = {"sh", "-c",        "xdg-open \"$1\" || exec /etc/alternatives/x-www-browser \"$1\"",
                                "sh", url.c_str(), nullptr};

    const pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0)
    {
        setsid();
        if (fork() == 0)
        {
            execv("/bin/sh", const_cast<char* const*>(argv));
            _exit(127);
        }
        _exit(0);
    }
    // Only ECHILD can stop this early: a host that ignores SIGCHLD has the
    // child reaped by the system.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}
#else
// Elsewhere the system's shell opens the address and leaves nothing to reap.
// A local page goes to it as a path: the shell cannot open a file address
// whose drive letter is escaped ("file:///C%3A/..."), as file addresses are
// written here.
void Open(const juce::String& address)
{
    const juce::URL url(address);
    if (url.isLocalFile())
        url.getLocalFile().startAsProcess();
    else
        url.launchInDefaultBrowser();
}
#endif
} // namespace BrowserLauncher
