/*
 * Runs HttpClient against a real httplib server on a loopback port, so requests, redirects and
 * time limits go through actual sockets. The server answers on its own thread, while results come
 * back through the MainThreadQueue, which a test has to drain before an operation reads as done.
 * The fixture owns the server, the queue and the count of form posts, and the tests make their own
 * clients on that queue. The redirect rules are also checked without a server, as a table of from
 * and to addresses.
 */
#include "engine/http.h"

#include "engine/log.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

// The handlers capture this and run on server threads, so the fields they change or poll,
// formPosts and stopping, are atomic. port can be a plain int because it is written before the
// server thread starts and only read afterwards.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/ok",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4000, 'x'), "text/plain");
        });
        // No length announced: the limit must be enforced while the body streams in.
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // offset counts the bytes sent so far, so this gives 64 chunks of 1000 bytes and
                // then ends, far above the limit of 10000 that the test sets.
                if (offset >= 64000) {
                    sink.done();
                    return true;
                }
                const std::string chunk(1000, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // At most 100 naps of 20 ms, about two seconds: well over the 200 ms limit of the
            // timeout case, yet cut short by stopping so that TearDown need not wait it out.
            for (int i = 0; i < 100 && !stopping; ++i) std::this_thread::sleep_for(20ms);
            res.set_content("late", "text/plain");
        });
        // set_redirect without a status sends 302, which is the status the refused result must
        // still carry.
        server.Get("/to-ftp",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/file"); });
        server.Get("/hop", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(url("/ok")); });
        server.Get("/loop",
                   [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(url("/loop")); });
        server.Get("/hop-other-host",
                   [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(otherHostUrl("/ok")); });
        // A 307 keeps the method and the body, unlike the plain redirects above, so following it
        // means posting the form again.
        server.Post("/post-307",
                    [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(url("/form"), 307); });
        server.Post("/post-307-other-host", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(otherHostUrl("/form"), 307);
        });
        server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            // Counts the forms that really arrived, which lets a test prove that a refused or
            // failed request posted nothing.
            ++formPosts;
            // Echoes the content type, the raw body and two decoded parameters with bars between
            // them, so one string shows both the encoding on the wire and what it decodes to.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body + "|" +
                                req.get_param_value("cat_id") + "|" + req.get_param_value("name"),
                            "text/plain");
        });
        // Binding comes before the thread starts, so the port is known, and url() usable, by the
        // time a handler or a test needs it.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // Listening blocks, hence the thread. The wait after it keeps a test from connecting, or
        // from reaching stop(), before the server is up.
        serverThread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }

    void TearDown() override {
        // The flag goes first so that a handler still sleeping in /slow returns soon. Then stop()
        // ends the listening, and join() waits for the thread while the fields its handlers use
        // still exist.
        stopping = true;
        server.stop();
        serverThread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // The same server under another host name.
    std::string otherHostUrl(const std::string& path) const {
        return "http://localhost:" + std::to_string(port) + path;
    }

    // Drains the main-thread queue the way the frame loop does until done.
    bool waitFor(const HttpOperation& op, std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!op.isDone() && std::chrono::steady_clock::now() < deadline) {
            queue.drain();
            std::this_thread::sleep_for(2ms);
        }
        // False means the limit ran out, so callers assert on it before they read the result.
        return op.isDone();
    }

    httplib::Server server;
    std::thread serverThread;
    std::atomic<bool> stopping{false};
    std::atomic<int> formPosts{0};
    int port = 0;
    MainThreadQueue queue;
};

TEST_F(HttpTest, GetDeliversBodyOnlyWhenTheMainThreadDrains) {
    HttpClient client(queue);
    int calls = 0;
    auto op = client.send(HttpRequest::get(url("/ok")), [&](const HttpOperation& done) {
        ++calls;
        EXPECT_TRUE(done.isDone());
    });
    // Without a drain the result may be waiting in the queue, but is not visible.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (queue.empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
    // A result waiting in the queue is not enough: the operation turns done, and the callback
    // runs, only inside drain(). That is also why calls can be a plain int.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(waitFor(*op));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(op->result().ok());
    EXPECT_EQ(op->result().status, 200);
    EXPECT_EQ(op->result().text(), "hello");

    int late = 0;
    op->onComplete([&](const HttpOperation&) { ++late; }); // after completion: runs at once
    EXPECT_EQ(late, 1);
}

// Builds a GET with its own limits. The defaults, 8 MiB and 15 s, are far above what the test
// server sends, so just the limit a case sets can be hit.
HttpRequest get(std::string url, std::size_t maxBody = 8u << 20, std::chrono::milliseconds total = 15s) {
    HttpRequest request = HttpRequest::get(std::move(url));
    request.maxBodyBytes = maxBody;
    request.totalTimeout = total;
    return request;
}

TEST_F(HttpTest, FailuresBecomeErrorResults) {
    HttpClient client(queue);
    // status is what the server had answered before the failure: 200 when the body went over the
    // limit, 302 when the redirect target was refused, and 0 when no response was received.
    struct Case {
        HttpRequest request;
        HttpError error;
        long status;
    } cases[] = {
        {get(url("/missing")), HttpError::HttpStatus, 404},
        {get(url("/big"), 1000), HttpError::TooLarge, 200},
        {get(url("/big-chunked"), 10000), HttpError::TooLarge, 200},
        {get(url("/slow"), 1000, 200ms), HttpError::Timeout, 0},
        {get(url("/to-ftp")), HttpError::BadScheme, 302},
        {get("ftp://127.0.0.1/file"), HttpError::BadScheme, 0},
        {get("file:///etc/passwd"), HttpError::BadScheme, 0},
        {get("http://127.0.0.1:1/"), HttpError::ConnectFailed, 0},
    };
    std::vector<std::shared_ptr<HttpOperation>> ops;
    for (auto& c : cases) ops.push_back(client.send(c.request)); // all in flight at once
    for (std::size_t i = 0; i < ops.size(); ++i) {
        // Waiting for one operation drains the queue they all share, so a later one may already be
        // done when its turn comes.
        ASSERT_TRUE(waitFor(*ops[i])) << cases[i].request.url;
        const HttpResult& r = ops[i]->result();
        EXPECT_EQ(r.error, cases[i].error) << cases[i].request.url << ": " << r.errorText;
        EXPECT_EQ(r.status, cases[i].status) << cases[i].request.url;
        EXPECT_FALSE(r.errorText.empty());
    }
    EXPECT_EQ(ops[0]->result().text(), "nope"); // an error status keeps its body
    // The /big case: a body over the limit is dropped as a whole, not handed over cut short.
    EXPECT_TRUE(ops[1]->result().body.empty());
}

TEST_F(HttpTest, FormPostArrivesUrlEncoded) {
    HttpClient client(queue);
    // The second value holds a space, an ampersand and an equals sign, which would break up the
    // form if sent raw. They travel as %20, %26 and %3D, and the server decodes them back to "a
    // b&c=d".
    auto op = client.send(HttpRequest::postForm(url("/form"), {{"cat_id", "792"}, {"name", "a b&c=d"}}));
    ASSERT_TRUE(waitFor(*op));
    ASSERT_TRUE(op->result().ok()) << op->result().errorText;
    EXPECT_EQ(op->result().text(), "application/x-www-form-urlencoded|cat_id=792&name=a%20b%26c%3Dd|792|a b&c=d");
}

TEST(HttpRedirect, NoDowngradeAndNoPostToAnotherOrigin) {
    const auto get = HttpMethod::Get;
    const auto post = HttpMethod::PostForm;
    // A GET may change host or port and may move from http to https, but not back. A form post
    // must stay on the same scheme, host and port.
    const struct {
        const char* from;
        const char* to;
        HttpMethod method;
        HttpError expected;
    } cases[] = {
        {"http://a.example/x", "http://b.example:8080/y", get, HttpError::None},
        {"http://a.example/x", "https://a.example/y", get, HttpError::None},
        {"https://a.example/x", "https://cdn.example/y", get, HttpError::None},
        {"https://a.example/x", "http://a.example/y", get, HttpError::BadScheme},
        {"HTTPS://a.example/x", "http://a.example/y", get, HttpError::BadScheme},
        {"http://a.example/x", "ftp://a.example/y", get, HttpError::BadScheme},
        {"http://a.example/x", "file:///etc/passwd", get, HttpError::BadScheme},
        {"http://a.example/x", "http://A.EXAMPLE:80/y", post, HttpError::None},
        {"http://a.example/x", "http://a.example:81/y", post, HttpError::RefusedRedirect},
        {"http://a.example/x", "http://b.example/y", post, HttpError::RefusedRedirect},
        {"http://a.example/x", "https://a.example/y", post, HttpError::RefusedRedirect},
        {"https://a.example/x", "http://a.example/y", post, HttpError::BadScheme},
    };
    for (const auto& c : cases) {
        std::string why;
        // The scheme is judged before the origin: a post from https to http reports BadScheme
        // although it leaves the origin too. Host names compare without regard to case and a
        // missing port means the default one, so A.EXAMPLE:80 is the same origin as a.example.
        EXPECT_EQ(redirectRefusal(c.from, c.to, c.method, &why), c.expected) << c.from << " -> " << c.to;
        // The explanation is filled in exactly when the redirect is refused.
        EXPECT_EQ(why.empty(), c.expected == HttpError::None) << why;
    }
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyWhereThatIsSafe) {
    HttpClient client(queue);
    auto sameHost = client.send(HttpRequest::get(url("/hop")));
    auto otherHost = client.send(HttpRequest::get(url("/hop-other-host")));
    auto loop = client.send(HttpRequest::get(url("/loop")));
    auto postSame = client.send(HttpRequest::postForm(url("/post-307"), {{"cat_id", "792"}}));
    for (auto* op : {&sameHost, &otherHost, &loop, &postSame}) ASSERT_TRUE(waitFor(**op));
    EXPECT_EQ(sameHost->result().text(), "hello");
    EXPECT_EQ(otherHost->result().text(), "hello") << "a picture may live on another host";
    // A redirect that leads back to itself ends with an error of its own once the client stops
    // following, not with a timeout.
    EXPECT_EQ(loop->result().error, HttpError::RefusedRedirect);
    ASSERT_TRUE(postSame->result().ok()) << postSame->result().errorText;
    EXPECT_NE(postSame->result().text().find("|792|"), std::string::npos) << "a 307 on the same host posts again";
    // The first post to /post-307 is not counted, only the one that followed the redirect to
    // /form.
    EXPECT_EQ(formPosts, 1);

    // A 307 to another host would re-send the form there: refused, nothing posted.
    auto postOther = client.send(HttpRequest::postForm(url("/post-307-other-host"), {{"cat_id", "792"}}));
    ASSERT_TRUE(waitFor(*postOther));
    EXPECT_EQ(postOther->result().error, HttpError::RefusedRedirect) << postOther->result().errorText;
    // Still the one post from postSame, so the form did not reach /form under the other host name.
    EXPECT_EQ(formPosts, 1);
}

// libcurl is opened by name when a client starts; one that cannot be used
// fails each request with the reason, which the log gets once per client.
TEST_F(HttpTest, AnUnusableLibraryFailsEveryRequestAndSaysSoOnce) {
    // library is the name the client is told to open, and reason is a piece of text that both the
    // results and the log entry must contain. The two cases fail at different points: one at
    // opening, the other at looking up the curl functions.
    const struct {
        const char* library;
        const char* reason;
    } cases[] = {
        {"libzandri-no-such-curl.so.4", "libzandri-no-such-curl.so.4"},
        {"libc.so.6", "lacks curl_"}, // opens, but is no libcurl
    };
    for (const auto& c : cases) {
        Log log;
        HttpClient client(queue, &log, c.library);
        // Before and after the worker has found out.
        auto first = client.send(HttpRequest::get(url("/ok")));
        ASSERT_TRUE(waitFor(*first)) << c.library;
        // The first request has completed, so the failure is already known here. This one must get
        // the same reason without adding a second log entry.
        auto second = client.send(HttpRequest::postForm(url("/form"), {{"cat_id", "792"}}));
        ASSERT_TRUE(waitFor(*second)) << c.library;
        for (const auto* op : {first.get(), second.get()}) {
            EXPECT_EQ(op->result().error, HttpError::Other) << c.library;
            EXPECT_EQ(op->result().status, 0);
            EXPECT_NE(op->result().errorText.find(c.reason), std::string::npos) << op->result().errorText;
        }
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u) << c.library;
        EXPECT_EQ(entries[0].level, LogLevel::Error);
        EXPECT_NE(entries[0].text.find(c.reason), std::string::npos) << entries[0].text;
    }
    // The posts sent through the unusable libraries did not reach the server.
    EXPECT_EQ(formPosts, 0);
    // The library of the others is not affected.
    HttpClient working(queue);
    auto ok = working.send(HttpRequest::get(url("/ok")));
    ASSERT_TRUE(waitFor(*ok));
    EXPECT_EQ(ok->result().text(), "hello");
}

TEST_F(HttpTest, DestroyingTheClientCancelsEverythingPending) {
    int calls = 0;
    std::shared_ptr<HttpOperation> slow, finished;
    {
        // The inner scope destroys the client while /slow is still being answered and the /ok
        // result sits undrained in the queue, so both an unfinished and a finished but undelivered
        // request are cancelled.
        HttpClient client(queue);
        slow = client.send(HttpRequest::get(url("/slow")), [&](const HttpOperation&) { ++calls; });
        finished = client.send(HttpRequest::get(url("/ok")), [&](const HttpOperation&) { ++calls; });
        // Let the fast result reach the queue without draining it.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (queue.empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
    }
    // Draining after the client is gone must neither call back nor complete an operation.
    queue.drain();
    EXPECT_EQ(calls, 0);
    // The shared pointers keep the operations alive past their client. A cancelled one stays not
    // done for good, so a loop that waits on isDone() alone would not end.
    EXPECT_FALSE(slow->isDone());
    EXPECT_FALSE(finished->isDone());
}

} // namespace
} // namespace engine
