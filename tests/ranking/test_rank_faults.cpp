// Connection faults through the library and the test ranking server on
// 127.0.0.1: nobody listening, a full server, a refused password, mismatched
// keys or an unresolvable host, a server that shuts down or dies,
// reconnecting, disconnecting twice, no network.
#include <gtest/gtest.h>

#include <memory>

#include "../platform/raknet/udp_relay.h"
#include "RankConnection.h"
#include "rank_test_support.h"

using namespace ranktest;

namespace {

void ConnectTo(OrunaRankMgr& manager, unsigned short port) {
  UseServer(port);
  manager.Connect();
  ASSERT_TRUE(Contains(RunFrames(manager, Has(EVENT_CONNECTED), 5000), EVENT_CONNECTED));
}

}  // namespace

TEST(RankFaults, ServerNotRunningFailsAfterABoundedAttempt) {
  RANK_REQUIRE_NETWORK();
  unsigned short port;
  {
    ServerProcess gone;
    ASSERT_TRUE(gone.running());
    port = gone.port();
  }  // killed: the port has no listener now
  OrunaRankMgr& manager = FreshManager();
  UseServer(port);
  manager.Connect();
  EXPECT_FALSE(manager.IsConnectFailed());  // the attempt is under way
  const auto start = std::chrono::steady_clock::now();
  const auto events = RunFrames(manager, Has(EVENT_CONNECT_FAILED), 8000);
  EXPECT_TRUE(Contains(events, EVENT_CONNECT_FAILED));
  EXPECT_FALSE(Contains(events, EVENT_CONNECTED));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  EXPECT_TRUE(manager.IsConnectFailed());
}

TEST(RankFaults, FullServerFailsTheAttempt) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server({"--max-incoming", "0"});
  ASSERT_TRUE(server.running());
  OrunaRankMgr& manager = FreshManager();
  UseServer(server.port());
  manager.Connect();
  const auto events = RunFrames(manager, Has(EVENT_CONNECT_FAILED), 3000);
  EXPECT_TRUE(Contains(events, EVENT_CONNECT_FAILED));
  EXPECT_FALSE(Contains(events, EVENT_CONNECTED));
}

// Every way an attempt can be refused ends in one 103 within a few seconds;
// the control with the right settings ends in one 102.
TEST(RankFaults, RefusedAttemptsReportConnectFailedOnce) {
  RANK_REQUIRE_NETWORK();
  struct Case {
    const char* name;
    bool server;
    std::vector<std::string> serverArgs;
    const char* serverPassword;
    const char* host;  // null: the test server's address
    eGameEventType expected;
  };
  const Case cases[] = {
      {"wrong password", true, {}, "another-password-1", nullptr, EVENT_CONNECT_FAILED},
      {"mismatched keys", true, {"--insecure"}, kPassword, nullptr, EVENT_CONNECT_FAILED},
      {"unresolvable host", false, {}, kPassword, "no-such-host.invalid", EVENT_CONNECT_FAILED},
      {"right settings", true, {}, kPassword, nullptr, EVENT_CONNECTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ServerProcess> server;
    unsigned short port = 60050;
    if (c.server) {
      server.reset(new ServerProcess(c.serverArgs, c.serverPassword));
      ASSERT_TRUE(server->running());
      port = server->port();
    }
    OrunaRankMgr& manager = FreshManager();
    UseServer(port);
    if (c.host) setenv("ORUNARANK_HOST", c.host, 1);
    manager.Connect();
    auto events = RunFrames(manager, Has(c.expected), 5000);
    EXPECT_TRUE(Contains(events, c.expected));
    // A while longer, to see that nothing follows.
    const auto later = RunFrames(
        manager, [](const std::vector<eGameEventType>&) { return false; }, 500);
    events.insert(events.end(), later.begin(), later.end());
    EXPECT_EQ(events, std::vector<eGameEventType>{c.expected});
    EXPECT_EQ(manager.IsConnected(), c.expected == EVENT_CONNECTED);
    EXPECT_EQ(manager.IsConnectFailed(), c.expected == EVENT_CONNECT_FAILED);
    EXPECT_EQ(manager.SendTopScoreRequest(), c.expected == EVENT_CONNECTED);
    manager.DisConnect();
  }
}

// The manager always restarts the peer before it connects; the connection
// itself reports an attempt on a stopped peer as failed all the same.
TEST(RankFaults, AttemptOnAStoppedPeerFailsAtOnce) {
  RANK_REQUIRE_NETWORK();
  OrunaRankMgr& manager = FreshManager();
  manager.DisConnect();
  EXPECT_FALSE(RankConnection::GetInstance()->Connect(u"127.0.0.1", u"ranking-test-pw-18"));
  EXPECT_TRUE(manager.IsConnectFailed());
  const auto events = RunFrames(
      manager, [](const std::vector<eGameEventType>&) { return false; }, 300);
  EXPECT_EQ(events, std::vector<eGameEventType>{EVENT_CONNECT_FAILED});
}

TEST(RankFaults, ServerShutdownIsReportedAsDisconnected) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server;
  ASSERT_TRUE(server.running());
  OrunaRankMgr& manager = FreshManager();
  ConnectTo(manager, server.port());
  server.Command("shutdown");
  const auto events = RunFrames(manager, Has(EVENT_DISCONNECTED), 2000);
  EXPECT_TRUE(Contains(events, EVENT_DISCONNECTED));
  EXPECT_FALSE(manager.IsConnected());
  EXPECT_FALSE(manager.SendVersionRequest());
  EXPECT_TRUE(server.WaitExit(2000));
}

TEST(RankFaults, KilledServerIsLostThenDisconnected) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server;
  ASSERT_TRUE(server.running());
  OrunaRankMgr& manager = FreshManager();
  ConnectTo(manager, server.port());
  server.Kill();
  // A request into the void still reports as sent.
  EXPECT_TRUE(manager.SendVersionRequest());
  const auto events = RunFrames(manager, Has(EVENT_DISCONNECTED), 15000);
  EXPECT_TRUE(Contains(events, EVENT_DISCONNECTED));
  EXPECT_FALSE(Contains(events, EVENT_VERSION_ACCEPT));
  EXPECT_FALSE(manager.IsConnected());
}

TEST(RankFaults, ConnectWhileConnectedReconnectsWithoutDisconnectEvent) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server;
  ASSERT_TRUE(server.running());
  OrunaRankMgr& manager = FreshManager();
  ConnectTo(manager, server.port());
  manager.Connect();
  const auto events = RunFrames(manager, Has(EVENT_CONNECTED), 5000);
  EXPECT_TRUE(Contains(events, EVENT_CONNECTED));
  EXPECT_FALSE(Contains(events, EVENT_DISCONNECTED));
  EXPECT_TRUE(manager.SendVersionRequest());
  EXPECT_TRUE(Contains(RunFrames(manager, Has(EVENT_VERSION_ACCEPT), 3000), EVENT_VERSION_ACCEPT));
}

TEST(RankFaults, DisconnectTwicePostsOneDisconnectEvent) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server;
  ASSERT_TRUE(server.running());
  OrunaRankMgr& manager = FreshManager();
  ConnectTo(manager, server.port());
  manager.DisConnect();
  manager.DisConnect();
  manager.Close();
  const auto events = RunFrames(
      manager, [](const std::vector<eGameEventType>&) { return false; }, 500);
  EXPECT_EQ(CountOf(events, EVENT_DISCONNECTED), 1);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_FALSE(manager.IsConnected());
  EXPECT_FALSE(manager.SendScoreRequest(Score("AB", 1)));
}

TEST(RankFaults, WithoutNetworkTheAttemptFailsAtOnce) {
  // The probe loads the library in a network namespace that has only a
  // loopback interface (and that one down).
  if (system("unshare -n true >/dev/null 2>&1") != 0) GTEST_SKIP() << "network namespaces are not available";
  const std::string command = "unshare -n " + BesideTest("rank_probe");
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = {0};
  const bool got = fgets(line, sizeof line, pipe) != nullptr;
  const int status = pclose(pipe);
  ASSERT_TRUE(got);
  EXPECT_STREQ(line, "failed-at-once 1 event 103\n");
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RankFaults, TrafficShowsNeitherPasswordNorPlayerName) {
  RANK_REQUIRE_NETWORK();
  ServerProcess server;
  ASSERT_TRUE(server.running());
  UdpRelay relay(server.port());
  OrunaRankMgr& manager = FreshManager();
  ConnectTo(manager, relay.port());
  ASSERT_TRUE(manager.SendScoreRequest(Score("Quixotic", 4242)));
  ASSERT_TRUE(Contains(RunFrames(manager, Has(EVENT_SCORE_ACCEPT), 3000), EVENT_SCORE_ACCEPT));
  EXPECT_STREQ(manager.GetPlayerScore()->name, "Quixotic");

  const auto captured = relay.Captured();
  ASSERT_FALSE(captured.empty());
  const std::string password = kPassword;
  EXPECT_FALSE(CaptureContains(captured, std::vector<uint8_t>(password.begin(), password.end())));
  std::vector<uint8_t> wideName;  // as the message carries it: UTF-16LE
  for (char c : std::string("Quixotic")) {
    wideName.push_back(static_cast<uint8_t>(c));
    wideName.push_back(0);
  }
  EXPECT_FALSE(CaptureContains(captured, wideName));
  EXPECT_FALSE(CaptureContains(captured, std::vector<uint8_t>{'Q', 'u', 'i', 'x', 'o', 't', 'i', 'c'}));
}

TEST(RankFaults, ExitWithoutDisconnectTellsTheServer) {
  RANK_REQUIRE_NETWORK();
  // A game that ends while connected: the library's exit-time teardown shuts
  // the peer down and the server hears of it.
  ServerProcess server;
  ASSERT_TRUE(server.running());
  UseServer(server.port());
  const int status = system((BesideTest("rank_probe") + " --stay").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(server.WaitLine("CONNECTED", 1000));
  EXPECT_TRUE(server.WaitLine("DISCONNECTED", 1000));
}
