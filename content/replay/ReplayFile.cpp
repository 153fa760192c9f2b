// ReplayFile. Sections: quantising / writing / reading / files.

#include "content/replay/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include <filesystem>

namespace bl::content {

namespace {

constexpr char kMagic[4] = {'B', 'L', 'R', 'P'};
// With 127, both -1 and 1 fit a signed byte; -128 is not produced.
constexpr float kInputScale = 127.0f;

// A NaN or infinite input counts as 0. The rest is clamped before scaling, so the cast cannot
// overflow: 0.5 becomes 63.5, is rounded to 64, and reads back as about 0.504.
std::int8_t quantise(float value, float low) {
  const float v = std::isfinite(value) ? std::clamp(value, low, 1.0f) : 0.0f;
  return static_cast<std::int8_t>(std::lround(v * kInputScale));
}

}  // namespace

// ---- quantising

ReplayInput quantiseInput(float throttle, float brake, float steer, bool handbrake) {
  // The brake has no negative half, and decodeReplay refuses a brake below 0 accordingly.
  return {quantise(throttle, -1.0f), quantise(brake, 0.0f), quantise(steer, -1.0f), handbrake};
}

float throttleOf(const ReplayInput& input) { return static_cast<float>(input.throttle) / kInputScale; }
float brakeOf(const ReplayInput& input) { return static_cast<float>(input.brake) / kInputScale; }
float steerOf(const ReplayInput& input) { return static_cast<float>(input.steer) / kInputScale; }

// Passing an earlier result as hash continues it, so hashing "ab" and then "c" equals hashing
// "abc": the split between pieces leaves no trace.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash) {
  for (const char c : bytes) {
    // Through unsigned char, a byte above 127 alters only the low eight bits; a negative char
    // would be sign-extended and flip the upper ones too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// ---- writing

namespace {

// Appends values to one byte buffer. Fixed-size numbers are split by shifts, low byte first, so
// the file does not depend on the machine's byte order. Reader undoes each form, so the two must
// change together.
class Writer {
 public:
  void byte(std::uint8_t b) { out_.push_back(b); }
  // Seven bits a byte, the lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<std::uint8_t>(v));
  }
  void signedVarint(std::int64_t v) {
    // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Small negative
    // numbers stay short, where a plain -1 would take ten bytes.
    varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  void raw64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void raw32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void f32(float v) { raw32(std::bit_cast<std::uint32_t>(v)); }
  void f64(double v) { raw64(std::bit_cast<std::uint64_t>(v)); }
  void text(std::string_view s) {
    varint(s.size());
    out_.insert(out_.end(), s.begin(), s.end());
  }
  std::vector<std::uint8_t>& bytes() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

// The product is taken in double, so that the scaling adds no float rounding of its own for far
// positions.
std::int64_t centimetres(float metres) { return std::llround(static_cast<double>(metres) * 100.0); }

std::int16_t unitShort(float v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

// The fields have no tags, so decodeReplay must read them in exactly this order and form. A change
// to the layout needs a new kReplayVersion, by which the reader tells formats apart.
std::vector<std::uint8_t> encodeReplay(const Replay& replay) {
  Writer w;
  for (const char c : kMagic) w.byte(static_cast<std::uint8_t>(c));
  w.varint(kReplayVersion);
  w.signedVarint(replay.chapter);
  w.signedVarint(replay.level);
  w.signedVarint(replay.vehicle);
  w.raw64(replay.levelDataHash);
  w.raw32(replay.seed);
  w.raw32(replay.sequenceSeed);
  w.f64(replay.fixedStepRemainder);
  w.text(replay.driver);

  const ReplayGameState& g = replay.gameState;
  for (const int v : {g.screenNo, g.vehicleNo, g.currentChapter, g.sceneChange, g.adCounter}) w.signedVarint(v);
  // One bit for each flag: 5 means isWatchVedioLevel and isSoundOn set, isMusicOn clear.
  w.byte(static_cast<std::uint8_t>((g.isWatchVedioLevel ? 1 : 0) | (g.isMusicOn ? 2 : 0) | (g.isSoundOn ? 4 : 0)));

  w.varint(replay.store.size());
  for (const Store::Entry& e : replay.store) {
    w.text(e.key);
    // The type byte tells the reader which form of value follows.
    w.byte(static_cast<std::uint8_t>(e.type));
    switch (e.type) {
      case ValueType::Int: w.signedVarint(e.intValue); break;
      case ValueType::Float: w.f32(e.floatValue); break;
      case ValueType::String: w.text(e.stringValue); break;
    }
  }

  w.varint(replay.paths.size());
  for (const std::string& path : replay.paths) w.text(path);

  // Steps: the distance to the previous change, a mask of what changed, the changed values.
  w.varint(replay.steps.size());
  // Entries must be in rising step order, since only distances are stored: changes at steps 100
  // and 130 are written as 100 and 30.
  std::uint64_t lastStep = 0;
  ReplayInput last{};
  for (const ReplayStep& s : replay.steps) {
    w.varint(s.step - lastStep);
    // Bits 1, 2 and 4 announce a value byte, but bit 8 is the handbrake's state itself, not a
    // change of it. New steering with the handbrake held gives 12, followed by one byte.
    const std::uint8_t mask =
        static_cast<std::uint8_t>((s.input.throttle != last.throttle ? 1 : 0) | (s.input.brake != last.brake ? 2 : 0) |
                                  (s.input.steer != last.steer ? 4 : 0) | (s.input.handbrake ? 8 : 0));
    w.byte(mask);
    if ((mask & 1) != 0) w.byte(static_cast<std::uint8_t>(s.input.throttle));
    if ((mask & 2) != 0) w.byte(static_cast<std::uint8_t>(s.input.brake));
    if ((mask & 4) != 0) w.byte(static_cast<std::uint8_t>(s.input.steer));
    lastStep = s.step;
    last = s.input;
  }

  w.varint(replay.events.size());
  // Frames are stored as distances too, but here 0 is allowed, so several events can share a
  // frame.
  std::uint64_t lastFrame = 0;
  for (const ReplayFrameEvent& e : replay.events) {
    w.varint(e.frame - lastFrame);
    w.byte(static_cast<std::uint8_t>(e.kind));
    w.varint(e.value);
    lastFrame = e.frame;
  }

  // Poses: centimetres from the previous one, the rotation in 16 bits a component.
  w.varint(replay.poses.size());
  std::int64_t previous[3] = {0, 0, 0};
  for (const ReplayPose& p : replay.poses) {
    for (int i = 0; i < 3; ++i) {
      // Each position is rounded before the difference is taken, so errors do not add up.
      // Positions 0.004, 0.008 and 0.012 round to 0, 1 and 1 cm; rounding each move of 0.004
      // instead would stay at 0 for good.
      const std::int64_t cm = centimetres(p.position[i]);
      w.signedVarint(cm - previous[i]);
      previous[i] = cm;
    }
    // The order w, x, y, z is that of the glm::quat constructor used by the reader.
    for (const float q : {p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z}) {
      const auto s = static_cast<std::uint16_t>(unitShort(q));
      w.byte(static_cast<std::uint8_t>(s));
      w.byte(static_cast<std::uint8_t>(s >> 8));
    }
  }

  w.byte(replay.completed ? 1 : 0);
  w.f64(replay.timeLeftSeconds);
  w.varint(replay.frames);
  w.raw64(replay.finalStateHash);
  w.text(replay.summary);

  std::vector<std::uint8_t>& bytes = w.bytes();
  // The hash is worked out before raw64 appends it, so it covers everything in front of it and not
  // itself.
  w.raw64(fnv1a(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  // bytes is a reference into the Writer, so without the move the whole buffer would be copied.
  return std::move(bytes);
}

// ---- reading

namespace {

// Reads what Writer wrote and remembers the first error. After a failure, the reads give zeros or
// empty texts without advancing, so decodeReplay can read straight on and test for failure at the
// end. The bytes and the label are views and must outlive the Reader.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, std::string_view label) : bytes_(bytes), label_(label) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  void fail(std::string_view what) {
    // The first error is kept, as later ones mostly follow from it.
    if (error_.empty()) error_ = std::string(label_) + ": " + std::string(what) + " (in the " + section_ + ")";
  }
  void section(const char* name) { section_ = name; }
  std::size_t left() const { return bytes_.size() - pos_; }

  std::uint8_t byte() {
    if (failed()) return 0;
    if (pos_ >= bytes_.size()) {
      fail("the file is truncated");
      return 0;
    }
    return bytes_[pos_++];
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    // The shift runs from 0 to 63, so a number has at most ten bytes; if the tenth still says that
    // more follow, it is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = byte();
      if (failed()) return 0;
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return v;
    }
    fail("a number is too long");
    return 0;
  }
  std::int64_t signedVarint() {
    const std::uint64_t v = varint();
    // Undoes the folded sign: 3 gives 1 ^ -1, which is -2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  // A signed number that must fit an int within [low, high].
  int integer(std::int64_t low, std::int64_t high, const char* what) {
    // low and high must themselves fit an int, as the cast below relies on them.
    const std::int64_t v = signedVarint();
    if (!failed() && (v < low || v > high)) fail(std::string(what) + " is out of range");
    return failed() ? 0 : static_cast<int>(v);
  }
  std::uint64_t raw64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return v;
  }
  std::uint32_t raw32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return v;
  }
  float f32() { return std::bit_cast<float>(raw32()); }
  double f64() { return std::bit_cast<double>(raw64()); }
  std::string text() {
    const std::uint64_t size = varint();
    if (failed()) return {};
    // The size comes from the file, so it is tested before anything is allocated or read.
    if (size > kMaxReplayText || size > left()) {
      fail(size > kMaxReplayText ? "a text is too long" : "the file is truncated");
      return {};
    }
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
    pos_ += size;
    return s;
  }
  // A count of items of at least minBytes each, within ceiling and what is left.
  std::size_t count(std::size_t ceiling, std::size_t minBytes, const char* what) {
    const std::uint64_t n = varint();
    if (failed()) return 0;
    if (n > ceiling) {
      fail(std::string("too many ") + what);
      return 0;
    }
    // Stops a false count before any loop starts: 1000 entries of at least 2 bytes need 2000 bytes
    // still to come. The ceiling is tested first, which keeps the product small.
    if (n * minBytes > left()) {
      fail("the file is truncated");
      return 0;
    }
    return static_cast<std::size_t>(n);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::string_view label_;
  std::size_t pos_ = 0;
  std::string section_ = "header";
  std::string error_;
};

}  // namespace

Result<Replay> decodeReplay(std::span<const std::uint8_t> bytes, std::string_view label) {
  const std::string name(label);
  if (bytes.size() > kMaxReplayBytes) return fail(name + ": larger than a replay can be");
  // At least 12 bytes are needed for the magic and the check, so taking 8 off the end below cannot
  // underflow.
  if (bytes.size() < sizeof(kMagic) + 8 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
    return fail(name + ": not a replay file");
  }
  const std::span<const std::uint8_t> body = bytes.first(bytes.size() - 8);
  std::uint64_t check = 0;
  for (int i = 0; i < 8; ++i) check |= static_cast<std::uint64_t>(bytes[body.size() + i]) << (8 * i);
  Reader r(body, label);
  // Steps over the magic, already compared above, to reach the version.
  for (std::size_t i = 0; i < sizeof(kMagic); ++i) r.byte();
  const std::uint64_t version = r.varint();
  // The version is judged before the check, so an intact file of another format is reported as
  // that and not as damaged.
  if (!r.failed() && version != kReplayVersion) {
    return fail(name + ": replay format " + std::to_string(version) + ", this game reads " +
                std::to_string(kReplayVersion));
  }
  if (check != fnv1a(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()))) {
    return fail(name + ": the file is damaged (its check does not match)");
  }

  Replay replay;
  replay.chapter = r.integer(0, 1000, "the chapter");
  replay.level = r.integer(1, 1000, "the level");
  replay.vehicle = r.integer(0, 1000, "the vehicle");
  replay.levelDataHash = r.raw64();
  replay.seed = r.raw32();
  replay.sequenceSeed = r.raw32();
  replay.fixedStepRemainder = r.f64();
  // Written as a negated range so that NaN, for which both comparisons are false, is refused as
  // well.
  if (!r.failed() && !(replay.fixedStepRemainder > -1e-6 && replay.fixedStepRemainder < 0.02)) {
    r.fail("the fixed step's remainder is out of range");
  }
  replay.driver = r.text();

  r.section("game state");
  ReplayGameState& g = replay.gameState;
  for (int* v : {&g.screenNo, &g.vehicleNo, &g.currentChapter, &g.sceneChange, &g.adCounter}) {
    *v = r.integer(INT32_MIN, INT32_MAX, "a game state value");
  }
  // Bits above the third are ignored here, whereas unknown bits in a step's mask are an error.
  const std::uint8_t flags = r.byte();
  g.isWatchVedioLevel = (flags & 1) != 0;
  g.isMusicOn = (flags & 2) != 0;
  g.isSoundOn = (flags & 4) != 0;

  r.section("saved keys");
  // The smallest entry has 3 bytes: an empty key's length, the type and a value of one byte.
  const std::size_t keys = r.count(kMaxReplayStoreKeys, 3, "saved keys");
  for (std::size_t i = 0; i < keys && !r.failed(); ++i) {
    Store::Entry e;
    e.key = r.text();
    const std::uint8_t type = r.byte();
    // Failing does not leave the loop body: the switch then matches no case, and the entry pushed
    // below is dropped with the whole replay.
    if (type > static_cast<std::uint8_t>(ValueType::String)) r.fail("a key has an unknown type");
    e.type = static_cast<ValueType>(type);
    switch (e.type) {
      case ValueType::Int: e.intValue = r.integer(INT32_MIN, INT32_MAX, "a saved int"); break;
      case ValueType::Float: e.floatValue = r.f32(); break;
      case ValueType::String: e.stringValue = r.text(); break;
    }
    replay.store.push_back(std::move(e));
  }

  r.section("buttons");
  const std::size_t paths = r.count(kMaxReplayPaths, 1, "buttons");
  for (std::size_t i = 0; i < paths && !r.failed(); ++i) replay.paths.push_back(r.text());

  r.section("steps");
  const std::size_t steps = r.count(kMaxReplaySteps, 2, "steps");
  std::uint64_t step = 0;
  // Carried from entry to entry, so a value whose mask bit is clear keeps what it had. It starts
  // at the same default as in encodeReplay, or the first entry would be misread.
  ReplayInput input{};
  for (std::size_t i = 0; i < steps && !r.failed(); ++i) {
    const std::uint64_t delta = r.varint();
    // The first entry may be for step 0, but a later distance of 0 would name the same step twice.
    if (i > 0 && delta == 0) r.fail("two entries for one step");
    step += delta;
    if (step > kMaxReplaySteps * 4) r.fail("a step is out of range");
    const std::uint8_t mask = r.byte();
    if ((mask & ~0x0f) != 0) r.fail("an entry has unknown fields");
    if ((mask & 1) != 0) input.throttle = static_cast<std::int8_t>(r.byte());
    if ((mask & 2) != 0) input.brake = static_cast<std::int8_t>(r.byte());
    if ((mask & 4) != 0) input.steer = static_cast<std::int8_t>(r.byte());
    input.handbrake = (mask & 8) != 0;
    // A signed byte can hold -128, but quantise does not produce it, and it would read back below
    // -1.
    if (input.throttle < -127 || input.steer < -127 || input.brake < 0) r.fail("an input is out of range");
    replay.steps.push_back({step, input});
  }

  r.section("frames");
  const std::size_t events = r.count(kMaxReplayEvents, 3, "frame events");
  std::uint64_t frame = 0;
  for (std::size_t i = 0; i < events && !r.failed(); ++i) {
    frame += r.varint();
    if (frame > kMaxReplaySteps * 4) r.fail("a frame is out of range");
    const std::uint8_t kind = r.byte();
    const std::uint64_t value = r.varint();
    if (kind > static_cast<std::uint8_t>(ReplayFrameEvent::Kind::Action)) r.fail("an event has an unknown kind");
    // A click's value is an index into paths, which is why the buttons are read before the events.
    if (kind == static_cast<std::uint8_t>(ReplayFrameEvent::Kind::Click) && value >= replay.paths.size()) {
      r.fail("a click names no button");
    }
    if (value > 0xffff) r.fail("an event's value is out of range");
    replay.events.push_back({frame, static_cast<ReplayFrameEvent::Kind>(kind), static_cast<std::uint32_t>(value)});
  }

  r.section("poses");
  // At most one pose per kPoseEverySteps steps and one more. The smallest pose has 11 bytes: three
  // for the position and four times two for the rotation.
  const std::size_t poses = r.count(kMaxReplaySteps / kPoseEverySteps + 1, 11, "poses");
  std::int64_t cm[3] = {0, 0, 0};
  for (std::size_t i = 0; i < poses && !r.failed(); ++i) {
    ReplayPose p;
    for (int k = 0; k < 3; ++k) {
      cm[k] += r.signedVarint();
      if (cm[k] < -100'000'000 || cm[k] > 100'000'000) r.fail("a pose is out of range");
      p.position[k] = static_cast<float>(static_cast<double>(cm[k]) / 100.0);
    }
    float q[4];
    for (float& c : q) {
      const auto lo = r.byte();
      const auto hi = r.byte();
      // Going through 16 unsigned bits and then signed ones restores the sign: 0xff 0xff gives -1,
      // not 65535.
      c = static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)))) / 32767.0f;
    }
    p.rotation = glm::quat(q[0], q[1], q[2], q[3]);
    const float length = glm::length(p.rotation);
    // Rounding to 16 bits leaves the length slightly off 1, so it is normalised. A length of 0.5
    // or less is no usable rotation and becomes the identity, which also avoids dividing by zero.
    p.rotation = length > 0.5f ? p.rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    replay.poses.push_back(p);
  }

  r.section("ending");
  replay.completed = r.byte() != 0;
  replay.timeLeftSeconds = r.f64();
  replay.frames = r.varint();
  replay.finalStateHash = r.raw64();
  replay.summary = r.text();
  // The ending must use up the body exactly, as leftover bytes mean that the file and the reader
  // disagree on the layout.
  if (!r.failed() && r.left() != 0) r.fail("there is more after the end");
  if (!r.failed() && (!std::isfinite(replay.timeLeftSeconds) || replay.frames > kMaxReplaySteps * 4)) {
    r.fail("the ending is out of range");
  }
  // Errors gathered since the check come out here, so a partly filled replay is not returned.
  if (r.failed()) return fail(r.error());
  return replay;
}

// ---- files

Result<Replay> readReplayFile(const std::string& path) {
  std::error_code error;
  // The error_code forms report trouble without throwing; a path that cannot be examined also
  // counts as no file.
  if (!std::filesystem::is_regular_file(path, error)) return fail(path + ": no replay file there");
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return fail(path + ": " + error.message());
  // Tested before the buffer is allocated, though decodeReplay tests the size again for callers
  // that bring their own bytes.
  if (size > kMaxReplayBytes) return fail(path + ": larger than a replay can be");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return fail(path + ": cannot be read");
  }
  return decodeReplay(bytes, path);
}

// Writes to a neighbouring ".part" file and renames it once it is complete, so a failed write
// leaves an earlier replay at the path as it was.
Status writeReplayFile(const std::string& path, const Replay& replay) {
  const std::vector<std::uint8_t> bytes = encodeReplay(replay);
  std::error_code error;
  const std::filesystem::path target(path);
  // The error is not tested here: if the folder is still missing, opening the file below fails and
  // is reported.
  std::filesystem::create_directories(target.parent_path(), error);
  const std::filesystem::path temporary = target.string() + ".part";
  {
    // The inner block closes the stream before the rename, as Windows may refuse to rename an open
    // file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush()) {
      std::filesystem::remove(temporary, error);
      return fail(path + ": cannot be written");
    }
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return fail(path + ": cannot be written: " + error.message());
  }
  return {};
}

}  // namespace bl::content
