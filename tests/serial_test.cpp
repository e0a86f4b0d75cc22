// The serial kit against a pseudo-terminal standing in for the modem.
#include "platform/serial.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/pty.h"

namespace bx {
namespace {

using test::PtyMaster;

TEST(Serial, PortNamesAndOverrides) {
  ScopedEnv com1("BRAXOLIN_COM1", nullptr);
  ScopedEnv com4("BRAXOLIN_COM4", "/dev/ttyUSB0");
  EXPECT_EQ(serial_device(1), "/dev/ttyS0");
  EXPECT_EQ(serial_device(4), "/dev/ttyUSB0");
  EXPECT_EQ(serial_device(0), "");
  EXPECT_EQ(serial_device(5), "");
}

TEST(Serial, DialsAndHangsUp) {
  PtyMaster modem;
  ASSERT_TRUE(modem.ok());
  ScopedEnv com2("BRAXOLIN_COM2", modem.slave_path().c_str());
  ASSERT_EQ(MDMOPEN(2), 0) << mdm_error(2);

  // The line settings show on the modem's side of a pseudo-terminal.
  termios t{};
  ASSERT_EQ(tcgetattr(modem.fd(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B1200));
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);

  // Raw: the line ends go out exactly as given.
  EXPECT_EQ(MDMSEND(2, "ATM1\r\n", -1), 6);
  EXPECT_EQ(modem.read_all(), "ATM1\r\n");
  EXPECT_EQ(MDMSEND(2, "ATDT1404-555-0199\r\n", -1), 19);
  EXPECT_EQ(modem.read_all(), "ATDT1404-555-0199\r\n");

  ASSERT_EQ(MDMCLOSE(2), 0);
  pollfd p{modem.fd(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 1000), 1);
  EXPECT_TRUE(p.revents & POLLHUP);
  char c;
  EXPECT_EQ(read(modem.fd(), &c, 1), -1);
  EXPECT_EQ(errno, EIO);
}

TEST(Serial, FullBufferWithoutWaitingSendsWhatFits) {
  PtyMaster modem;
  ASSERT_TRUE(modem.ok());
  ScopedEnv com3("BRAXOLIN_COM3", modem.slave_path().c_str());
  ASSERT_EQ(MDMOPEN(3), 0) << mdm_error(3);
  std::string big(1 << 20, 'x');
  int sent = MDMSEND(3, big, 0);
  EXPECT_GT(sent, 0);
  EXPECT_LT(sent, static_cast<int>(big.size()));
  EXPECT_NE(mdm_error(3).find("COM3"), std::string::npos);
  EXPECT_EQ(modem.read_all().size(), static_cast<size_t>(sent));
  EXPECT_EQ(MDMCLOSE(3), 0);
}

TEST(Serial, FailuresGiveAReason) {
  ScopedEnv com1("BRAXOLIN_COM1", "/nonexistent/modem");
  ScopedEnv com4("BRAXOLIN_COM4", "/dev/null");
  struct Case {
    int port;
    const char* reason;
  } cases[] = {
      {0, "COM0"},
      {5, "COM5"},
      {1, "/nonexistent/modem"},
      {4, "not a serial port"},
  };
  for (const auto& c : cases) {
    EXPECT_LT(MDMOPEN(c.port), 0) << c.port;
    EXPECT_NE(mdm_error(c.port).find(c.reason), std::string::npos) << mdm_error(c.port);
  }
  EXPECT_EQ(MDMSEND(1, "ATZ\r\n", -1), 0);
  EXPECT_NE(mdm_error(1).find("not open"), std::string::npos);
  EXPECT_LT(MDMCLOSE(1), 0);
}

}  // namespace
}  // namespace bx
