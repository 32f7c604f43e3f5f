#pragma once

#include <initializer_list>

namespace solar {

// Points the bound vertex array's attributes 0, 1, ... at the bound array buffer, whose vertices
// are runs of floats laid side by side: sizes gives each attribute's count of floats, in order,
// and their sum is the stride.
void PointFloatAttributes(std::initializer_list<int> sizes);

}  // namespace solar
