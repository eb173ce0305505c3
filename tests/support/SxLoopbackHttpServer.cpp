/*
 * Runs a tiny HTTP server inside the test process on a loopback socket. The accept thread takes
 * each connection and hands it to a thread of its own, which reads one request, records it, looks
 * up the canned answer for its path and sends it. One mutex guards the answers, the recorded
 * requests, the open sockets and the connection threads, and one condition variable announces both
 * new requests and shutdown. Shutdown has a fixed order: raise the flag, end the accept thread,
 * break the open connections, join their threads, and only then close the descriptors.
 */
#include "tests/support/SxLoopbackHttpServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
bool loopbackSameName(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter b. The casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(),
                         [](char x, char y) { return std::tolower((unsigned char) x) == std::tolower((unsigned char) y); });
}

std::string loopbackTrim(const std::string& text)
{
    std::size_t start = 0, end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    // A carriage return is dropped at the end only; spaces and tabs go at both ends.
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(start, end - start);
}

const char* loopbackReason(int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Repeats the send until all bytes are out, since one call may take only part of them.
// MSG_NOSIGNAL makes a client that hung up show as a failed send instead of a SIGPIPE that would
// end the test process.
bool loopbackSendAll(int socket, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= (std::size_t) sent;
    }
    return true;
}
} // namespace

std::string SxLoopbackHttpServer::Request::header(const std::string& name) const
{
    for (const auto& h : headers)
        if (loopbackSameName(h.first, name))
            return h.second;
    return {};
}

int SxLoopbackHttpServer::Request::headerCount(const std::string& name) const
{
    return (int) std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return loopbackSameName(h.first, name); });
}

SxLoopbackHttpServer::SxLoopbackHttpServer()
{
    // The pipe comes first because the accept loop polls it. On an early return listenSocket stays
    // -1, which is how isRunning() reports the failure.
    if (::pipe(wakePipe) != 0)
        return;
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, and getsockname below reads back which one it was.
    // Test processes running in parallel therefore don't compete for a number.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(s, (sockaddr*) &address, sizeof(address)) != 0 || ::listen(s, 16) != 0
        || ::getsockname(s, (sockaddr*) &address, &length) != 0)
    {
        ::close(s);
        return;
    }
    boundPort = ntohs(address.sin_port);
    listenSocket = s;
    // Started last, because the loop reads listenSocket. Clients that connect before the thread
    // runs wait in the listen backlog.
    acceptThread = std::thread([this] { acceptLoop(); });
}

SxLoopbackHttpServer::~SxLoopbackHttpServer()
{
    {
        // The flag is set under the lock so that a thread in sleepUnlessStopping cannot check it,
        // miss the notification and then sleep its full time.
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    // The accept loop polls without a time-out, so a byte in the pipe is what wakes it.
    if (wakePipe[1] >= 0)
        (void) !::write(wakePipe[1], "x", 1);
    // Joined before the connection threads are collected: from here on nobody can add another one.
    if (acceptThread.joinable())
        acceptThread.join();
    std::vector<std::thread> threads;
    {
        // Shutting the sockets down ends any recv or send that still blocks. The threads are
        // swapped out and joined after the lock is released, because serve() needs the lock to
        // finish.
        std::lock_guard<std::mutex> guard(lock);
        for (int s : openSockets)
            ::shutdown(s, SHUT_RDWR);
        threads.swap(connectionThreads);
    }
    for (auto& t : threads)
        t.join();
    if (listenSocket >= 0)
        ::close(listenSocket);
    for (int fd : wakePipe)
        if (fd >= 0)
            ::close(fd);
}

juce::String SxLoopbackHttpServer::hostAndPort() const
{
    return "127.0.0.1:" + juce::String(boundPort);
}

juce::String SxLoopbackHttpServer::url(const juce::String& path) const
{
    return "http://" + hostAndPort() + path;
}

void SxLoopbackHttpServer::answer(const std::string& path, Answer canned)
{
    std::lock_guard<std::mutex> guard(lock);
    // Replacing in place keeps one entry per path, so the order of calls decides and the latest
    // answer wins.
    for (auto& entry : answers)
        if (entry.first == path)
        {
            entry.second = std::move(canned);
            return;
        }
    answers.emplace_back(path, std::move(canned));
}

std::vector<SxLoopbackHttpServer::Request> SxLoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> guard(lock);
    return recorded;
}

std::vector<SxLoopbackHttpServer::Request> SxLoopbackHttpServer::requestsFor(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<Request> result;
    for (const auto& r : recorded)
        if (r.path == path)
            result.push_back(r);
    return result;
}

int SxLoopbackHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return (int) recorded.size();
}

bool SxLoopbackHttpServer::waitForRequests(int count, int timeoutMs) const
{
    // Counts everything recorded since the last clearRequests(), not just what arrives during the
    // wait. A count already reached returns at once.
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return (int) recorded.size() >= count; });
}

void SxLoopbackHttpServer::clearRequests()
{
    std::lock_guard<std::mutex> guard(lock);
    recorded.clear();
}

void SxLoopbackHttpServer::acceptLoop()
{
    while (!stopping)
    {
        pollfd fds[2] = {{listenSocket, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (stopping || (fds[1].revents & POLLIN))
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        // Without SOCK_CLOEXEC a program started by a test would inherit the connection and could
        // hold it open.
        const int s = ::accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (s < 0)
            continue;
        // Socket and thread are entered under one lock. Finished threads stay in the list until
        // the destructor joins them.
        std::lock_guard<std::mutex> guard(lock);
        openSockets.push_back(s);
        connectionThreads.emplace_back([this, s] { serve(s); });
    }
}

void SxLoopbackHttpServer::serve(int socket)
{
    std::string pending;
    Request request;
    if (readRequest(socket, pending, request))
    {
        {
            // Recorded before the answer goes out, so waitForRequests() can return while the
            // client is still waiting for its reply, for instance during delayMs.
            std::lock_guard<std::mutex> guard(lock);
            recorded.push_back(request);
        }
        changed.notify_all();
        sendAnswer(socket, request);
    }
    // The socket leaves the list and is closed under the same lock the destructor holds for its
    // shutdown calls. Otherwise the destructor could shut down a descriptor number that has since
    // been reused for something else.
    std::lock_guard<std::mutex> guard(lock);
    openSockets.erase(std::remove(openSockets.begin(), openSockets.end(), socket), openSockets.end());
    ::shutdown(socket, SHUT_WR);
    ::close(socket);
}

// Reads one request and returns false when the client hangs up early, the server stops, the
// headers grow too long or the request line lacks its two spaces. Such a request is neither
// recorded nor answered. Bytes received beyond the part being parsed wait in pending.
bool SxLoopbackHttpServer::readRequest(int socket, std::string& pending, Request& request)
{
    char buffer[16384];
    auto readMore = [&]() {
        const ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
        if (got <= 0 || stopping)
            return false;
        pending.append(buffer, (std::size_t) got);
        return true;
    };

    std::size_t headerEnd;
    // The headers may end anywhere in a received block, so the search runs again after each read.
    // Reading stops once more than 1 MiB has come without a blank line.
    while ((headerEnd = pending.find("\r\n\r\n")) == std::string::npos)
        if (pending.size() > (1u << 20) || !readMore())
            return false;

    const std::string head = pending.substr(0, headerEnd);
    pending.erase(0, headerEnd + 4);

    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    // Without a first space, npos + 1 wraps to 0 and this search finds nothing either, so the
    // check below covers both cases.
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // "/list?a=1&b=2" gives path "/list" and query "a=1&b=2". Without a question mark substr takes
    // the whole target as the path.
    const std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);

    // lineEnd is the line break before the next header and becomes npos after the last one. Lines
    // without a colon are skipped.
    while (lineEnd != std::string::npos)
    {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(line.substr(0, colon), loopbackTrim(line.substr(colon + 1)));
    }

    // A client that sends this header may hold back its body until it gets the interim reply, so
    // it has to go out before the body is read. 25 is the length of the text.
    if (loopbackSameName(request.header("Expect"), "100-continue"))
        loopbackSendAll(socket, "HTTP/1.1 100 Continue\r\n\r\n", 25);

    if (loopbackSameName(request.header("Transfer-Encoding"), "chunked"))
    {
        // For "5\r\nhello\r\n0\r\n\r\n" sizeEnd is 1, so 1 + 2 + 5 + 2 = 10 bytes are needed;
        // "hello" is copied from offset 3 and the 10 bytes are dropped. The chunk of size 0 then
        // ends the body.
        for (;;)
        {
            std::size_t sizeEnd;
            while ((sizeEnd = pending.find("\r\n")) == std::string::npos)
                if (!readMore())
                    return false;
            const std::size_t chunk = std::strtoul(pending.substr(0, sizeEnd).c_str(), nullptr, 16);
            while (pending.size() < sizeEnd + 2 + chunk + 2)
                if (!readMore())
                    return false;
            request.body.append(pending, sizeEnd + 2, chunk);
            pending.erase(0, sizeEnd + 2 + chunk + 2);
            if (chunk == 0)
                return true;
        }
    }

    const std::string lengthText = request.header("Content-Length");
    // No Content-Length means no body, as with a plain GET.
    const std::size_t length = lengthText.empty() ? 0 : std::strtoul(lengthText.c_str(), nullptr, 10);
    while (pending.size() < length)
        if (!readMore())
            return false;
    request.body = pending.substr(0, length);
    pending.erase(0, length);
    return true;
}

bool SxLoopbackHttpServer::sleepUnlessStopping(int ms)
{
    std::unique_lock<std::mutex> guard(lock);
    // The wait releases the lock, so other connections go on meanwhile. New requests notify the
    // same variable; the predicate keeps them from ending the sleep.
    changed.wait_for(guard, std::chrono::milliseconds(ms), [&] { return stopping.load(); });
    return !stopping;
}

void SxLoopbackHttpServer::sendAnswer(int socket, const Request& request)
{
    Answer canned{404, {}};
    {
        // The answer is copied so that the slow part, waiting and sending, runs without the lock.
        // A path with no entry keeps the 404.
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& entry : answers)
            if (entry.first == request.path)
                canned = entry.second;
    }
    if (canned.delayMs > 0 && !sleepUnlessStopping(canned.delayMs))
        return;

    // A redirect with the default status 200 goes out as 302, while an explicit 301 is kept.
    int status = canned.status;
    if (!canned.redirectTo.empty() && (status < 300 || status > 399))
        status = 302;

    const std::size_t bodySize = canned.oversizeBytes > 0 ? canned.oversizeBytes : canned.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + loopbackReason(status) + "\r\n";
    head += "Content-Type: " + canned.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(bodySize) + "\r\n";
    if (!canned.redirectTo.empty())
        head += "Location: " + canned.redirectTo + "\r\n";
    for (const auto& h : canned.headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "Connection: close\r\n\r\n";
    // HEAD gets the same headers as GET, including the length of the body it does not receive.
    if (!loopbackSendAll(socket, head.data(), head.size()) || request.method == "HEAD")
        return;

    if (canned.oversizeBytes == 0)
    {
        loopbackSendAll(socket, canned.body.data(), canned.body.size());
        return;
    }
    const std::string filler(65536, 'x');
    // An oversize of 150000 goes out as 65536, 65536 and 18928 bytes. The stop flag is checked
    // between blocks so that a large answer does not hold up the destructor.
    for (std::size_t left = canned.oversizeBytes; left > 0 && !stopping;)
    {
        const std::size_t part = std::min(left, filler.size());
        if (!loopbackSendAll(socket, filler.data(), part))
            return;
        left -= part;
    }
}
