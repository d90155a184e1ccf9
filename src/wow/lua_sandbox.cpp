#include "wow/lua_sandbox.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#include <lua5.4/lualib.h>

#include "common/clip_text.hpp"
#include "common/text.hpp"

namespace zw {

// What the allocator and the hook share with the wrappers. Once a limit has
// been hit for good it stays hit: the allocator refuses every further growth
// and the wrappers re-raise instead of catching.
struct LuaSandbox::Guard {
  std::size_t used = 0;        // bytes currently allocated
  std::size_t limit = 0;       // most bytes allocated at once
  std::uint64_t volume = 0;    // bytes allocated over the whole read
  std::uint64_t max_volume = 0;
  std::uint64_t hook_calls = 0;
  std::uint64_t max_hook_calls = 0;
  struct Request {
    void* ptr = nullptr;
    std::size_t osize = 0;
    std::size_t nsize = 0;  // 0: none
  } refused;                // the last refused request
  bool out_of_memory = false;
  bool out_of_time = false;
};

namespace {

using Guard = LuaSandbox::Guard;

constexpr int kHookInterval = 100'000;
// Copying and allocating take time the instruction count does not see (one
// concatenation can copy megabytes), so allocated bytes count against the
// budget too: eight bytes weigh as much as one instruction.
constexpr std::uint64_t kBytesPerInstruction = 8;

Guard& guard_of(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return *static_cast<Guard*>(ud);
}

// A full collection walks the whole heap without running instructions: it is
// charged like allocating the heap once. False when the budget cannot pay.
bool charge_collection(Guard& g) {
  if (g.used > g.max_volume - g.volume) return false;
  g.volume += g.used;
  return true;
}

void* limited_alloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
  auto& g = *static_cast<Guard*>(ud);
  std::size_t old = ptr ? osize : 0;
  if (nsize == 0) {
    std::free(ptr);
    g.used -= old;
    return nullptr;
  }
  if (nsize > old) {
    std::size_t growth = nsize - old;
    if (g.out_of_memory || g.out_of_time) return nullptr;
    // The interpreter answers a refusal with a full collection and asks
    // again; only a request still too large after that is final.
    bool retry = g.refused.ptr == ptr && g.refused.osize == osize && g.refused.nsize == nsize;
    g.refused = {};
    if (growth > g.limit - g.used) {
      if (retry) {
        g.out_of_memory = true;
      } else if (!charge_collection(g)) {
        g.out_of_time = true;
      } else {
        g.refused = {ptr, osize, nsize};
      }
      return nullptr;
    }
    if (growth > g.max_volume - g.volume) {
      g.out_of_time = true;
      return nullptr;
    }
    g.volume += growth;
  }
  void* block = std::realloc(ptr, nsize);
  if (!block) {
    // A shrink must not fail: the old block is still big enough.
    if (nsize <= old) return ptr;
    g.out_of_memory = true;
    return nullptr;
  }
  g.used = g.used - old + nsize;
  return block;
}

void budget_hook(lua_State* L, lua_Debug*) {
  Guard& g = guard_of(L);
  if (g.hook_calls++ > g.max_hook_calls) {
    g.out_of_time = true;
    luaL_error(L, "%s", kTooLongMessage.data());
  }
}

// Raises again when a limit was hit inside a protected call.
void raise_if_spent(lua_State* L) {
  Guard& g = guard_of(L);
  if (g.out_of_time) luaL_error(L, "%s", kTooLongMessage.data());
  if (g.out_of_memory) {
    lua_pushliteral(L, "not enough memory");
    lua_error(L);
  }
}

// Calls upvalue 1 with this call's arguments and returns its results, unless
// a limit was hit meanwhile.
int call_original(lua_State* L) {
  int n = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  raise_if_spent(L);
  return lua_gettop(L);
}

// load(chunk [, chunkname [, mode [, env]]]) with the mode forced to text.
int text_only_load(lua_State* L) {
  if (lua_gettop(L) < 3) lua_settop(L, 3);
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  return call_original(L);
}

// setmetatable refusing finalizers: the interpreter runs them with hooks off.
int setmetatable_without_gc(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    if (lua_rawget(L, 2) != LUA_TNIL) return luaL_error(L, "__gc metamethods are not allowed");
    lua_pop(L, 1);
  }
  return call_original(L);
}

int charged_collectgarbage(lua_State* L) {
  Guard& g = guard_of(L);
  if (!charge_collection(g)) g.out_of_time = true;
  raise_if_spent(L);
  return call_original(L);
}

int print_nothing(lua_State*) { return 0; }

void wrap_global(lua_State* L, const char* name, lua_CFunction wrapper) {
  lua_getfield(L, -1, name);
  lua_pushcclosure(L, wrapper, 1);
  lua_setfield(L, -2, name);
}

// Opens the trimmed base library. Runs as a protected call.
int open_sandbox(lua_State* L) {
  luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
  lua_pushnil(L);
  lua_setfield(L, -2, "dofile");
  lua_pushnil(L);
  lua_setfield(L, -2, "loadfile");
  lua_pushcfunction(L, print_nothing);
  lua_setfield(L, -2, "print");
  wrap_global(L, "load", text_only_load);
  wrap_global(L, "pcall", call_original);
  wrap_global(L, "xpcall", call_original);
  wrap_global(L, "setmetatable", setmetatable_without_gc);
  wrap_global(L, "collectgarbage", charged_collectgarbage);
  return 0;
}

int get_global(lua_State* L) {
  lua_getglobal(L, static_cast<const char*>(lua_touserdata(L, 1)));
  return 1;
}

// The error object on top of the stack as text, popped. Never calls into Lua
// (a __tostring metamethod could run without bound).
std::string take_error(lua_State* L) {
  std::string text;
  if (lua_type(L, -1) == LUA_TSTRING) {
    std::size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    // Only the start is kept, with room for the prefix the reader adds:
    // failure texts are cut to a few hundred bytes.
    constexpr std::size_t kMaxErrorBytes = kMaxFailureBytes - 100;
    text = clip_text(lossy_utf8(std::string_view(s, std::min(n, kMaxErrorBytes + 4))), kMaxErrorBytes);
  } else if (lua_isinteger(L, -1)) {
    text = std::to_string(lua_tointeger(L, -1));
  } else if (lua_type(L, -1) == LUA_TNUMBER) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, LUA_NUMBER_FMT, lua_tonumber(L, -1));
    text = buffer;
  } else {
    text = std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
  }
  lua_pop(L, 1);
  return text;
}

// The failure of a protected call, naming the limit when one was hit.
std::string failure_text(lua_State* L, const Guard& g) {
  std::string text = take_error(L);
  if (g.out_of_time && text.find(kTooLongMessage) == std::string::npos) return std::string(kTooLongMessage);
  return text;
}

}  // namespace

Result<LuaSandbox> LuaSandbox::create(const LuaLimits& limits) {
  auto guard = std::make_unique<Guard>();
  guard->limit = limits.memory_bytes;
  guard->max_hook_calls = limits.budget_hook_calls;
  guard->max_volume = std::uint64_t{limits.budget_hook_calls} * kHookInterval * kBytesPerInstruction;
  lua_State* L = lua_newstate(limited_alloc, guard.get());
  if (!L) return fail("not enough memory");
  LuaSandbox sandbox(L, std::move(guard));
  lua_pushcfunction(L, open_sandbox);
  if (lua_pcall(L, 0, 0, 0) != LUA_OK) return fail(take_error(L));
  lua_sethook(L, budget_hook, LUA_MASKCOUNT, kHookInterval);
  return sandbox;
}

LuaSandbox::LuaSandbox(lua_State* state, std::unique_ptr<Guard> guard) : state_(state), guard_(std::move(guard)) {}

LuaSandbox::LuaSandbox(LuaSandbox&& other) noexcept : state_(other.state_), guard_(std::move(other.guard_)) {
  other.state_ = nullptr;
}

LuaSandbox::~LuaSandbox() {
  if (state_) lua_close(state_);
}

std::size_t LuaSandbox::heap_used() const { return guard_->used; }

Status LuaSandbox::load(const Pieces& pieces, const std::string& chunk_name) {
  auto reader = [](lua_State*, void* data, std::size_t* size) -> const char* {
    std::string_view piece = (*static_cast<const Pieces*>(data))();
    *size = piece.size();
    return piece.data();
  };
  if (lua_load(state_, reader, const_cast<Pieces*>(&pieces), chunk_name.c_str(), "t") != LUA_OK) {
    return fail(failure_text(state_, *guard_));
  }
  return {};
}

Status LuaSandbox::run() {
  if (lua_pcall(state_, 0, 0, 0) != LUA_OK) return fail(failure_text(state_, *guard_));
  return {};
}

Status LuaSandbox::push_global(const char* name) {
  lua_pushcfunction(state_, get_global);
  lua_pushlightuserdata(state_, const_cast<char*>(name));
  if (lua_pcall(state_, 1, 1, 0) != LUA_OK) return fail(failure_text(state_, *guard_));
  return {};
}

}  // namespace zw
