#include "platform/core/JsonParse.h"

#include <utility>

namespace bl {

namespace {

using nlohmann::json;

// Builds the document from the parser's events, one open container at a time, and refuses one that would be too
// deep before anything of it exists. Follows nlohmann's SAX interface (hence the names).
class BoundedBuilder {
 public:
  BoundedBuilder(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() { return value(nullptr); }
  bool boolean(bool v) { return value(v); }
  bool number_integer(json::number_integer_t v) { return value(v); }    // NOLINT(readability-identifier-naming)
  bool number_unsigned(json::number_unsigned_t v) { return value(v); }  // NOLINT(readability-identifier-naming)
  bool number_float(json::number_float_t v, const json::string_t&) { return value(v); }  // NOLINT
  bool string(json::string_t& v) { return value(std::move(v)); }
  bool binary(json::binary_t& v) { return value(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(json::object(), std::string()); }  // NOLINT
  bool key(json::string_t& name) {
    path_.back() = std::move(name);
    return true;
  }
  bool end_object() { return close(); }  // NOLINT(readability-identifier-naming)
  bool start_array(std::size_t) { return open(json::array(), std::size_t{0}); }  // NOLINT
  bool end_array() { return close(); }  // NOLINT(readability-identifier-naming)
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {  // NOLINT
    std::string what = error.what();
    // Drop the library's "[json.exception.parse_error.101] " tag: the rest says it in words.
    if (const auto end = what.find("] "); what.starts_with("[json.exception.") && end != std::string::npos) {
      what.erase(0, end + 2);
    }
    return stop(std::move(what));
  }

  std::optional<JsonParseError>& error() { return error_; }

 private:
  template <class V>
  bool value(V&& v) {
    place(json(std::forward<V>(v)));
    next();
    return true;
  }

  bool open(json container, std::variant<std::string, std::size_t> step) {
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
      return stop("nests deeper than " + std::to_string(maxDepth_) + " levels");
    }
    stack_.push_back(&place(std::move(container)));
    path_.push_back(std::move(step));
    return true;
  }

  bool close() {
    stack_.pop_back();
    path_.pop_back();
    next();
    return true;
  }

  json& place(json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return root_;
    }
    json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return parent.back();
    }
    json& slot = parent[std::get<std::string>(path_.back())];
    slot = std::move(v);
    return slot;
  }

  // After a value of an array, the path moves on to the next index.
  void next() {
    if (!path_.empty()) {
      if (auto* index = std::get_if<std::size_t>(&path_.back())) ++*index;
    }
  }

  bool stop(std::string problem) {
    error_ = JsonParseError{path_, std::move(problem)};
    return false;
  }

  json& root_;
  int maxDepth_;
  std::vector<json*> stack_;  // the open containers; their elements do not move while they are open
  std::vector<std::variant<std::string, std::size_t>> path_;
  std::optional<JsonParseError> error_;
};

}  // namespace

std::string JsonParseError::where() const {
  std::string text;
  for (const auto& step : path) {
    if (const auto* key = std::get_if<std::string>(&step)) {
      text += (text.empty() ? "" : ".") + *key;
    } else {
      text += "[" + std::to_string(std::get<std::size_t>(step)) + "]";
    }
  }
  return text;
}

std::string JsonParseError::message() const {
  const std::string at = where();
  return at.empty() ? problem : "\"" + at + "\": " + problem;
}

std::optional<JsonParseError> parseJson(std::string_view text, nlohmann::json& out, int maxDepth) {
  out = nullptr;
  BoundedBuilder builder(out, maxDepth);
  const bool parsed = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true);
  if (parsed && !builder.error()) return std::nullopt;
  out = nullptr;
  if (builder.error()) return std::move(builder.error());
  return JsonParseError{{}, "not valid JSON"};
}

}  // namespace bl
