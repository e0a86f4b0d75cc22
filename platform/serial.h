#pragma once
// The serial communications kit the contact manager dials with. COM1-COM4
// are /dev/ttyS0-/dev/ttyS3; BRAXOLIN_COM1 to BRAXOLIN_COM4 name another
// device for a port (a USB adaptor such as /dev/ttyUSB0, a pseudo-terminal).
#include <string>
#include <string_view>

namespace bx {

// Host device of serial port n (1-4); empty for any other number.
std::string serial_device(int port);

// Opens the port at 1200 bit/s, 8 data bits, no parity, 1 stop bit, raw,
// with DTR raised. 0 on success (also when it is open already), negative on
// failure; mdm_error() then tells why.
int MDMOPEN(int port);
// Queues the text for sending in order, waiting for room up to seconds
// (-1: without limit, 0: only what fits now). Returns how many characters
// were queued.
int MDMSEND(int port, std::string_view text, int seconds = -1);
// Lets what was queued go out (for a bounded time), puts the port's former
// settings back and drops DTR, so that the modem hangs up. 0, or negative
// when the port was not open.
int MDMCLOSE(int port);
// Why the last call on the port failed, as a sentence for a message box;
// empty after a success.
std::string mdm_error(int port);

}  // namespace bx
