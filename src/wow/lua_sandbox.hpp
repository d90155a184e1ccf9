#pragma once
// A sandboxed Lua 5.4 interpreter for running SavedVariables files: a memory
// limit enforced by its allocator, an instruction budget enforced by a count
// hook, and only a trimmed base library.
//
// Trimmed base library: `dofile` and `loadfile` are removed, `load` accepts
// text chunks only, `print` does nothing, and `setmetatable` refuses `__gc`
// (finalizers run with hooks off, so the budget could not stop them). Once the
// budget or the memory limit has been hit, `pcall`, `xpcall` and `load` pass
// the failure on instead of catching it, so the chunk cannot carry on.
// Work the instruction count does not see is charged to the budget too: every
// 8 bytes allocated count as one instruction, and every full collection
// (`collectgarbage`, or the one the interpreter runs when an allocation is
// refused) as allocating the whole heap once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.hpp"

struct lua_State;

namespace zw {

struct LuaLimits {
  std::size_t memory_bytes = 536'870'912;  // the interpreter's whole heap
  std::uint32_t budget_hook_calls = 20'000;  // calls of the hook, one per 100 000 instructions
};

// The error message of an exhausted instruction budget.
inline constexpr std::string_view kTooLongMessage = "SavedVariables file took too long to read";

class LuaSandbox {
 public:
  // A fresh interpreter; fails with the interpreter's text when it cannot be set up.
  static Result<LuaSandbox> create(const LuaLimits& limits);

  LuaSandbox(LuaSandbox&&) noexcept;
  LuaSandbox& operator=(LuaSandbox&&) = delete;
  LuaSandbox(const LuaSandbox&) = delete;
  LuaSandbox& operator=(const LuaSandbox&) = delete;
  ~LuaSandbox();  // closes the interpreter

  // Hands out a chunk's text piece by piece; an empty piece ends it. Runs
  // inside the interpreter, so it must not throw.
  using Pieces = std::function<std::string_view()>;

  // Compiles the text `pieces` hands out as a text chunk named `chunk_name`
  // and leaves it on the stack.
  Status load(const Pieces& pieces, const std::string& chunk_name);
  // Runs the chunk left by load() without arguments.
  Status run();
  // Pushes the value of the global `name`, metamethods of the globals table included.
  Status push_global(const char* name);

  lua_State* state() const { return state_; }
  // Bytes the interpreter's heap holds now.
  std::size_t heap_used() const;

  struct Guard;  // allocator and hook bookkeeping; defined in the source file

 private:
  LuaSandbox(lua_State* state, std::unique_ptr<Guard> guard);

  lua_State* state_;
  std::unique_ptr<Guard> guard_;
};

}  // namespace zw
