#pragma once
// Numbers the FTP client fails with, and the operation codes of its Completed event.
namespace platform::ftp {

namespace ftperr {
inline constexpr int Other = 20600;
inline constexpr int CannotConnect = 20601;
inline constexpr int ConnectionLost = 20602;
inline constexpr int LoginRefused = 20603;
inline constexpr int RemoteRefused = 20604;
inline constexpr int TimedOut = 20605;
inline constexpr int FirewallNotSupported = 20606;
inline constexpr int LocalFile = 20607;
inline constexpr int NotConnected = 20608;
inline constexpr int Busy = 20609;
}  // namespace ftperr

namespace ftpop {
inline constexpr int Connect = 5;
inline constexpr int Disconnect = 6;
inline constexpr int Download = 12;
inline constexpr int Upload = 13;
inline constexpr int Query = 14;
inline constexpr int List = 15;
inline constexpr int MakeFolder = 16;
inline constexpr int ChangeFolder = 17;
inline constexpr int Rename = 18;
inline constexpr int Delete = 19;
}  // namespace ftpop

}  // namespace platform::ftp
