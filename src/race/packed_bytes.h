// PackedBytes: the little-endian byte codec the replay and ghost files share: fixed-width
// numbers, short texts, rotations as their three smallest parts, the magic/version/checksum
// head, and a file written aside and renamed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"

namespace dm::PackedBytes {

constexpr std::size_t kHeadBytes = 4 + 2 + 4;  // magic, version, checksum
constexpr std::size_t kRotationBytes = 1 + 3 * 2;

std::uint32_t Checksum(const std::uint8_t* data, std::size_t size);  // FNV-1a

class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void F32(float v);
  void I16(float v);             // rounded and held to ±32767
  void Millimetres(float metres);  // int32 of millimetres, held to ±2,000 km
  void Text(const std::string& s);  // u16 length + bytes (cut at 65,535)
  void Rotation(const Quaternion& q);
};

// Every read past the end is the caller's to rule out with Has(): a short file reads as short.
class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& b, std::size_t at) : bytes_(b), at_(at) {}
  bool Has(std::size_t n) const { return Left() >= n; }
  std::size_t Left() const { return bytes_.size() - at_; }
  std::uint8_t U8() { return bytes_[at_++]; }
  std::uint16_t U16();
  std::uint32_t U32();
  std::int32_t Whole() { return static_cast<std::int32_t>(U32()); }
  float F32();
  float I16() { return static_cast<float>(static_cast<std::int16_t>(U16())); }
  float Millimetres() { return static_cast<float>(Whole()) / 1000.0f; }
  bool Text(std::string& s);  // false when the text runs past the end
  bool Rotation(Quaternion& q);  // false for a part index or parts no rotation has

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_;
};

// MAGIC, VERSION, the checksum of BODY, then BODY.
std::vector<std::uint8_t> WithHead(const char (&magic)[4], std::uint16_t version, const std::vector<std::uint8_t>& body);

// Reads the head of BYTES: a KIND file ("replay", "ghost") with MAGIC written by a version up
// to NEWEST. False with ERROR (one line) otherwise. The body is checked against CHECKSUM with
// BodyMatches once its reader has ruled out a file cut short, which is the plainer message.
bool ReadHead(const std::vector<std::uint8_t>& bytes, const char (&magic)[4], const std::string& kind, std::uint16_t newest,
              std::uint16_t& version, std::uint32_t& checksum, std::string& error);
bool BodyMatches(const std::vector<std::uint8_t>& bytes, std::uint32_t checksum);

// Written to FILE.part, then renamed, so a crash never leaves half a file under the real name.
bool WriteAside(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace dm::PackedBytes
