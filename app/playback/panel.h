#pragma once
// The six panels of the main form, exactly one visible at a time.
namespace app {

enum class Panel { file, start, finish, save, exact_start, exact_finish };

}  // namespace app
