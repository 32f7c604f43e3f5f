#pragma once

namespace solar {

class Object;

// The shared record through which references learn that their target is gone. The target
// clears it when it is destroyed; references keep the record alive, never the target.
struct Lifeline {
  Object* target = nullptr;
};

}  // namespace solar
