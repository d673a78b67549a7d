#pragma once
// The effect numbers the spawn tests run, by group: together they are every
// number of the edition's table (checked by the late sets' spawn test).
#include <vector>

namespace vq3::test {

inline std::vector<int> NumberRange(int first, int last) {
  std::vector<int> v;
  for (int n = first; n <= last; ++n) v.push_back(n);
  return v;
}

// The system effects, the trail and the screen effects (110 and 158 create
// nothing).
inline std::vector<int> SystemScreenNumbers() {
  std::vector<int> numbers = {1, 10, 11, 101, 102, 103, 110};
  for (int n = 111; n <= 118; ++n) numbers.push_back(n);
  for (int n : {120, 121, 122}) numbers.push_back(n);
  for (int n = 125; n <= 165; ++n)
    if (n != 144 && n != 153) numbers.push_back(n);
  for (int n : {200, 500, 501, 502, 503, 505, 506, 507, 508, 510}) numbers.push_back(n);
  return numbers;
}

// Character effect sets 11 and 13 to 17.
inline std::vector<int> EarlySetNumbers() {
  std::vector<int> numbers;
  for (const auto& r : {NumberRange(1101, 1111), NumberRange(1301, 1310), NumberRange(1401, 1410),
                        NumberRange(1501, 1506), NumberRange(1601, 1616), NumberRange(1701, 1712)})
    numbers.insert(numbers.end(), r.begin(), r.end());
  return numbers;
}

// Character effect sets 12 and 18 to 23.
inline std::vector<int> LateSetNumbers() {
  std::vector<int> numbers = {1201, 1202};
  for (const auto& r : {NumberRange(1801, 1816), NumberRange(1901, 1922), NumberRange(2001, 2012),
                        NumberRange(2101, 2107), NumberRange(2201, 2206), NumberRange(2301, 2305)})
    numbers.insert(numbers.end(), r.begin(), r.end());
  return numbers;
}

// The field effects.
inline std::vector<int> FieldNumbers() { return {601, 611, 612, 621, 622, 631, 641, 642}; }

}  // namespace vq3::test
