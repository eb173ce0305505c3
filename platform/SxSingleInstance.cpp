/*
 * Elects one primary process with a file lock and carries the command lines of later starts to it
 * over a Unix stream socket. tryBecomePrimary has to run first: only it creates the Listener, and
 * without one setCallback, takeReceived and waitForReceived have nothing to work on. The
 * Listener's thread serves one connection at a time, checks the message and puts its line into the
 * Inbox, from where it goes to the callback on the message thread or to a polling caller. The
 * Inbox's mutex guards the queue and the callback, which those threads share. The sender's success
 * rests on a one-byte reply, sent once the line is queued, not once it is handled.
 */
#include "platform/SxSingleInstance.h"

#include "platform/SxOsPath.h"
#include "platform/SxPlatformFolders.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// How long one connection may take to deliver its message.
constexpr int connectionTimeoutMs = 2000;
// The answer of the primary instance to a message it took.
constexpr char acceptedReply = '1';

// Takes the descriptor by reference and resets it to -1, so closing it a second time does nothing.
void closeDescriptor(int& descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

bool fillSocketAddress(const juce::File& file, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const char* path = file.getFullPathName().toRawUTF8();
    const size_t length = std::strlen(path);
    // One byte must stay free for the terminating zero, which the memset above has already put
    // there: with the 108 bytes of sun_path on Linux the longest path is 107 bytes.
    if (length == 0 || length >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path, length);
    return true;
}

int millisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // Clamped at 0 because poll takes a negative time-out as "wait for ever".
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the descriptor to become ready for events; false on time-out.
bool waitReady(int descriptor, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;)
    {
        pollfd entry{descriptor, events, 0};
        // The remaining time is worked out anew on each round, so signals that interrupt the wait
        // do not extend the deadline.
        const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
        // A hang-up or an error also counts as ready; the send or recv that follows then reports
        // it.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool sendAll(int descriptor, const char* data, size_t size, std::chrono::steady_clock::time_point deadline)
{
    while (size > 0)
    {
        if (!waitReady(descriptor, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL turns a peer that has gone into an error return instead of a SIGPIPE, which
        // would by default end the process. send may take only a part, so the loop goes on with
        // the rest.
        const ssize_t sent = ::send(descriptor, data, size, MSG_NOSIGNAL);
        if (sent < 0)
        {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}
} // namespace

//==============================================================================
// The received command lines and where they go.
struct Inbox
{
    std::mutex lock;
    std::condition_variable arrived;
    juce::StringArray queue;
    std::function<void(const juce::String&)> callback;

    // Hands what is queued to the callback on the message thread.
    static void postDelivery(const std::shared_ptr<Inbox>& inbox)
    {
        // The lambda holds its own shared_ptr, so the inbox outlives a Listener destroyed before
        // the message thread gets here.
        juce::MessageManager::callAsync([inbox] {
            juce::StringArray lines;
            std::function<void(const juce::String&)> deliver;
            {
                const std::lock_guard<std::mutex> guard(inbox->lock);
                // The callback may have been cleared since the post; the lines then stay queued.
                if (!inbox->callback)
                    return;
                // Queue and callback are taken under the lock but used after its release, so a
                // callback may itself call setCallback or takeReceived without a deadlock. When
                // several posts are pending, the first takes all the lines and the later ones find
                // none.
                lines.swapWith(inbox->queue);
                deliver = inbox->callback;
            }
            for (const auto& line : lines)
                deliver(line);
        });
    }

    static void add(const std::shared_ptr<Inbox>& inbox, const juce::String& line)
    {
        bool post = false;
        {
            const std::lock_guard<std::mutex> guard(inbox->lock);
            inbox->queue.add(line);
            // Read under the same lock as the add. Either this sees the callback, or setCallback
            // sees the queued line, so no line is left without a delivery.
            post = static_cast<bool>(inbox->callback);
        }
        inbox->arrived.notify_all();
        if (post)
            postDelivery(inbox);
    }
};

// Owns the listening socket and the thread that serves it. The destructor ends the thread before
// it closes what the thread uses.
struct SxSingleInstance::Listener
{
    Listener(int socketDescriptor, const juce::String& appName)
        : socket(socketDescriptor), appName(appName)
    {
        // If this fails, wake is -1 and run falls back to looking at stopping between short polls.
        wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread = std::thread([this] { run(); });
    }

    ~Listener()
    {
        // Written to the eventfd, this makes the endless poll in run return. A connection being
        // served is finished first, so the join can take about as long as connectionTimeoutMs.
        const uint64_t one = 1;
        if (wake >= 0)
            [[maybe_unused]] const auto written = ::write(wake, &one, sizeof(one));
        else
            stopping = true;
        if (thread.joinable())
            thread.join();
        // Closed only after the join: the thread would otherwise poll descriptors whose numbers
        // may already belong to something else.
        closeDescriptor(socket);
        closeDescriptor(wake);
    }

    void run()
    {
        while (!stopping)
        {
            pollfd entries[2] = {{socket, POLLIN, 0}, {wake, POLLIN, 0}};
            // With an eventfd the wait has no time limit; without one only the socket is polled,
            // and stopping is looked at every 200 ms or so.
            const int ready = ::poll(entries, wake >= 0 ? 2 : 1, wake >= 0 ? -1 : 200);
            if (ready < 0 && errno != EINTR)
                return;
            if (wake >= 0 && (entries[1].revents & POLLIN) != 0)
                return;
            if ((entries[0].revents & POLLIN) == 0)
                continue;
            // Accepted sockets do not inherit these flags from the listening one. Non-blocking
            // mode leaves the waiting to waitReady, which knows the deadline.
            int connection = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection < 0)
                continue;
            serve(connection);
            closeDescriptor(connection);
        }
    }

    // Reads one message from a peer of this user and queues its command line.
    void serve(int connection)
    {
        ucred peer{};
        socklen_t peerSize = sizeof(peer);
        // The kernel supplies these credentials, so they do not depend on anything the peer
        // writes.
        if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != ::geteuid())
        {
            juce::Logger::writeToLog("Single instance: a message from another user was refused");
            return;
        }

        // One deadline covers both the reading and the reply. As a single thread serves all
        // connections, a slow peer would otherwise hold up the others.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(connectionTimeoutMs);
        std::vector<char> message;
        char buffer[8192];
        for (;;)
        {
            if (!waitReady(connection, POLLIN, deadline))
                return; // the peer took too long
            const ssize_t received = ::recv(connection, buffer, sizeof(buffer), 0);
            if (received < 0)
            {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return;
            }
            // The message has no length field; its end is the peer shutting down its sending side,
            // as sendToPrimary does.
            if (received == 0)
                break;
            message.insert(message.end(), buffer, buffer + received);
            // Tested after each chunk, so the buffer holds at most 65535 + 8192 = 73727 bytes
            // before a message is refused.
            if (message.size() >= static_cast<size_t>(maxMessageBytes))
            {
                juce::Logger::writeToLog("Single instance: a message of 64 KiB or more was refused");
                return;
            }
        }

        juce::String line;
        if (!readHandOffMessage(message.data(), message.size(), appName, line))
        {
            juce::Logger::writeToLog("Single instance: a message without the application's prefix, or with a "
                                     "zero byte, was refused");
            return;
        }
        // Queued before the reply goes out, so a sender that reads the reply knows its line has
        // arrived. If the reply fails, the line stays queued all the same.
        Inbox::add(inbox, line);
        sendAll(connection, &acceptedReply, 1, deadline);
    }

    int socket = -1;
    int wake = -1;
    // Set only when there is no eventfd to write to.
    std::atomic<bool> stopping{false};
    const juce::String appName;
    // Shared with the deliveries posted to the message thread, which may still be pending when the
    // Listener is gone.
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    std::thread thread;
};

//==============================================================================
SxSingleInstance::SxSingleInstance(const juce::String& name)
    : SxSingleInstance(name, SxPlatformFolders::getRuntimeFolder(name))
{
}

SxSingleInstance::SxSingleInstance(const juce::String& name, const juce::File& runtimeFolder)
    : appName(name), folder(runtimeFolder)
{
}

SxSingleInstance::~SxSingleInstance()
{
    // The order matters. The thread stops first, then the socket file goes while the lock is still
    // held, and the lock comes last: released earlier, it would let a new primary bind its own
    // socket under this name, and the unlink would remove that one.
    listener.reset();
    if (role == Role::primary)
        ::unlink(getSocketFile().getFullPathName().toRawUTF8());
    closeDescriptor(lockDescriptor);
}

juce::File SxSingleInstance::getLockFile() const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile("juceAppLock_" + appName);
}

juce::File SxSingleInstance::getSocketFile() const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile(appName + ".socket");
}

SxSingleInstance::Role SxSingleInstance::getRole() const
{
    return role;
}

SxSingleInstance::Role SxSingleInstance::tryBecomePrimary()
{
    if (role != Role::undecided)
        return role;
    // Set in advance, so the early returns below report it. It is also remembered: a later call
    // does not try again.
    role = Role::unavailable;
    if (folder == juce::File())
        return role;

    // O_CLOEXEC matters for the lock: an flock belongs to the open file, and a started program
    // that inherited the descriptor would keep the lock after this process ends. O_NOFOLLOW
    // refuses a link in place of the lock file.
    const int descriptor =
        ::open(getLockFile().getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return role;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        // Read before close, which may change errno. Only EWOULDBLOCK means that another instance
        // holds the lock; other errors leave the role at unavailable.
        const bool taken = errno == EWOULDBLOCK;
        ::close(descriptor);
        if (taken)
            role = Role::secondary;
        return role;
    }
    lockDescriptor = descriptor;
    // The lock alone settles this. If the socket setup below fails, the role stays primary but
    // there is no listener, and sendToPrimary in a later start returns false.
    role = Role::primary;

    // Whatever socket file lies here belongs to an instance that no longer
    // holds the lock.
    sockaddr_un address;
    if (!fillSocketAddress(getSocketFile(), address))
    {
        juce::Logger::writeToLog("Single instance: the socket path is too long; no hand-off");
        return role;
    }
    ::unlink(address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return role;
    // bind creates the socket file and fails if one of that name exists, hence the unlink before
    // it.
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || ::listen(socket, 8) != 0)
    {
        juce::Logger::writeToLog("Single instance: cannot listen on " + getSocketFile().getFullPathName());
        ::close(socket);
        return role;
    }
    // From here the Listener owns the socket and closes it.
    listener = std::make_unique<Listener>(socket, appName);
    return role;
}

bool SxSingleInstance::sendToPrimary(const juce::String& commandLine, int timeoutMs) const
{
    sockaddr_un address;
    if (folder == juce::File() || !fillSocketAddress(getSocketFile(), address))
        return false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int connection = -1;
    // Each attempt uses a fresh socket, since one whose connect failed cannot be relied on for
    // another try. At least one attempt is made, even with a time-out of 0; the default 3000 ms
    // allows at most about 120.
    for (;;)
    {
        connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connection < 0)
            return false;
        if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            break;
        // ENOENT means no socket file yet; ECONNREFUSED means a file nobody listens on, either
        // bound a moment ago or left behind. The primary may be about to put both right, so they
        // are worth a retry. errno is read before the close can change it.
        const bool notListeningYet = errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN;
        closeDescriptor(connection);
        if (!notListeningYet || millisecondsLeft(deadline) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }

    // The paths go as the bytes they name (SxOsPath), not as their text.
    const std::string message = appName.toStdString() + "/" + SxOsPath::toBytes(commandLine);
    bool accepted = false;
    // Shutting down only the sending side marks the end of the message and keeps the other
    // direction open for the reply.
    if (sendAll(connection, message.data(), message.size(), deadline) && ::shutdown(connection, SHUT_WR) == 0
        && waitReady(connection, POLLIN, deadline))
    {
        char reply = 0;
        // A primary that refuses the message closes the connection without a reply, so recv does
        // not return 1 and the result stays false.
        accepted = ::recv(connection, &reply, 1, 0) == 1 && reply == acceptedReply;
    }
    closeDescriptor(connection);
    return accepted;
}

void SxSingleInstance::setCallback(std::function<void(const juce::String&)> callback)
{
    // Without a listener the callback is dropped, not kept for later, so it has to be set after
    // tryBecomePrimary.
    if (listener == nullptr)
        return;
    const auto& inbox = listener->inbox;
    bool waiting = false;
    {
        const std::lock_guard<std::mutex> guard(inbox->lock);
        inbox->callback = std::move(callback);
        // Lines that came in before there was a callback have had no delivery posted for them; one
        // post below covers them all.
        waiting = inbox->callback && !inbox->queue.isEmpty();
    }
    if (waiting)
        Inbox::postDelivery(inbox);
}

juce::StringArray SxSingleInstance::takeReceived()
{
    juce::StringArray lines;
    if (listener != nullptr)
    {
        const std::lock_guard<std::mutex> guard(listener->inbox->lock);
        // The swap empties the queue in one step under the lock, so a line goes either to this
        // caller or to the callback, not to both.
        lines.swapWith(listener->inbox->queue);
    }
    return lines;
}

bool SxSingleInstance::waitForReceived(int timeoutMs)
{
    if (listener == nullptr)
        return false;
    auto& inbox = *listener->inbox;
    std::unique_lock<std::mutex> guard(inbox.lock);
    // The condition is tested before waiting, so a line already queued returns true at once. The
    // line is left in the queue for takeReceived.
    return inbox.arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&inbox] { return !inbox.queue.isEmpty(); });
}

bool SxSingleInstance::readHandOffMessage(const void* data, std::size_t size, const juce::String& appName,
                                          juce::String& commandLine)
{
    const std::string prefix = appName.toStdString() + "/";
    // The size is compared first, so memcmp stays within the data and an empty message is refused
    // without being read. For the name "Sx", the message "Sx/-r /tmp/a" leaves the bytes "-r
    // /tmp/a", and a bare "Sx/" leaves none and still counts as a message.
    if (size < prefix.size() || std::memcmp(data, prefix.data(), prefix.size()) != 0)
        return false;
    // A command line is the bytes of its paths, which need not be UTF-8: they
    // become text only through SxOsPath (the framework's text functions read
    // past the end of other bytes, or loop on them for ever). No path holds a
    // zero byte.
    const char* text = static_cast<const char*>(data) + prefix.size();
    const std::size_t length = size - prefix.size();
    if (std::memchr(text, 0, length) != nullptr)
        return false;
    commandLine = SxOsPath::fromBytes(text, length);
    return true;
}

juce::String SxSingleInstance::buildHandOffCommandLine(const juce::StringArray& arguments,
                                                       const juce::File& workingFolder)
{
    juce::String text;
    for (auto argument : arguments)
    {
        // In /home/u the arguments -r and "my pic.png" become -r "/home/u/my pic.png": the option
        // stays as it is, while the name is made absolute first and then quoted for its space.
        if (argument.isNotEmpty() && !argument.startsWithChar('-') && !argument.startsWithChar('/'))
            argument = workingFolder.getChildFile(argument).getFullPathName();
        const bool quote = argument.containsChar(' ') && !argument.isQuotedString();
        text << (quote ? argument.quoted('"') : argument) << ' ';
    }
    return text.trim();
}
