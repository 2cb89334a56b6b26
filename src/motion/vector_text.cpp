// Vector formatting for log lines.
#include "motion/vector_text.h"

#include <cstdio>

namespace dm {

std::string VectorText(const Vector3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace dm
