#ifndef FERRULE_DUPDB_STORE_STORE_STATUS_H_
#define FERRULE_DUPDB_STORE_STORE_STATUS_H_

// The store's own values of StoreStatus. Every other non-zero value is a DOS
// error number from a file step (platform/dos_error.h).

namespace ferrule {

inline constexpr int kStatusReadNothing = 100;        // read beyond the end of the file
inline constexpr int kStatusRecordTooBig = 1000;      // record size above kMaxDataRecSize
inline constexpr int kStatusRecordTooSmall = 1001;    // record size below kMinDataRecSize
inline constexpr int kStatusKeyTooLong = 1002;        // key length above kMaxKeyLen
inline constexpr int kStatusDataSizeDiffers = 1003;   // data file of another record size
inline constexpr int kStatusIndexSizeDiffers = 1004;  // index file of another key length
inline constexpr int kStatusNoPageStack = 1005;       // no memory for the page stack
// Files written by others are outside input: damage found in them ends the
// program through the same report, never with a crash or a hang.
inline constexpr int kStatusIndexDamaged = 1006;     // impossible page or page link
inline constexpr int kStatusDataDamaged = 1007;      // impossible free-list link
inline constexpr int kStatusBadRecordNumber = 1008;  // negative record number asked for

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_STORE_STATUS_H_
