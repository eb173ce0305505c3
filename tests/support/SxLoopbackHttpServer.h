#pragma once

// A small HTTP/1.1 server for the tests of the online services. It listens on
// 127.0.0.1 at a port the system picks, runs in the test process on a thread
// of its own (one more thread per connection), answers each path with a canned
// answer and records every request it reads.
//
//   SxLoopbackHttpServer server;
//   server.answer("/news_inapp/desktop.newslist", {200, "http://..."});
//   const juce::String host = server.hostAndPort();   // "127.0.0.1:40123"
//   ... code under test talks to http://127.0.0.1:40123/...
//   server.waitForRequests(1);
//   EXPECT_EQ(server.requests()[0].query, "email=a%40b.c&message=x");
//
// A path without an answer gets 404 with an empty body. Every answer closes
// its connection.
#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class SxLoopbackHttpServer
{
public:
    struct Answer
    {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        // Waits this long before answering (cut short when the server stops).
        int delayMs = 0;
        // When above 0: announces and sends this many filler bytes ('x') in
        // place of the body, stopping early when the client hangs up.
        std::size_t oversizeBytes = 0;
        // When not empty: a 302 (or status, when it is a 3xx) to this address.
        std::string redirectTo;
        // More header lines of the answer.
        std::vector<std::pair<std::string, std::string>> headers;
    };

    struct Request
    {
        std::string method;
        std::string target; // as on the request line: path and query
        std::string path;   // the part before '?'
        std::string query;  // the part after '?', still encoded; empty without one
        std::vector<std::pair<std::string, std::string>> headers; // in order, names as sent
        std::string body;

        // The value of the first header of that name (any case); empty if none.
        std::string header(const std::string& name) const;
        // How many header lines have that name (any case).
        int headerCount(const std::string& name) const;
    };

    SxLoopbackHttpServer();
    ~SxLoopbackHttpServer();
    SxLoopbackHttpServer(const SxLoopbackHttpServer&) = delete;
    SxLoopbackHttpServer& operator=(const SxLoopbackHttpServer&) = delete;

    // False when the socket could not be bound (the tests then fail early).
    bool isRunning() const { return listenSocket >= 0; }
    int port() const { return boundPort; }
    // "127.0.0.1:" + port: the form the "makerWebHost" setting takes.
    juce::String hostAndPort() const;
    // "http://127.0.0.1:port" + path.
    juce::String url(const juce::String& path) const;

    // Sets (or replaces) the answer for an exact path.
    void answer(const std::string& path, Answer canned);
    void answer(const std::string& path, int status, const std::string& body) { answer(path, Answer{status, body}); }

    // A copy of the requests read so far, in arrival order.
    std::vector<Request> requests() const;
    std::vector<Request> requestsFor(const std::string& path) const;
    int requestCount() const;
    // Waits until at least count requests have been read; false on time-out.
    bool waitForRequests(int count, int timeoutMs = 10000) const;
    void clearRequests();

private:
    void acceptLoop();
    void serve(int socket);
    bool readRequest(int socket, std::string& pending, Request& request);
    void sendAnswer(int socket, const Request& request);
    bool sleepUnlessStopping(int ms);

    int listenSocket = -1;
    int boundPort = 0;
    int wakePipe[2] = {-1, -1};
    std::atomic<bool> stopping{false};
    std::thread acceptThread;

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<std::pair<std::string, Answer>> answers;
    std::vector<Request> recorded;
    std::vector<std::thread> connectionThreads;
    std::vector<int> openSockets;
};
