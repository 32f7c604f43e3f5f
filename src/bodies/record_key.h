#pragma once

#include <span>
#include <string_view>

namespace solar {

class PlanetHandler;

// How the value of a record line is read.
enum class RecordValueKind { Text, Float, Integer, Vector, Level, None };

// One key of a body record: its name, the kind of value it takes, and what it sets.
struct RecordKey {
  std::string_view key;
  RecordValueKind kind;
  void (*apply)(PlanetHandler& body, std::string_view value);
};

// Every key a body record knows, in the order they are tested.
std::span<const RecordKey> BodyRecordKeys();
// The key of that exact name (case-sensitive), or null.
const RecordKey* FindBodyRecordKey(std::string_view key);

}  // namespace solar
