#include "sync/maps/svg_module_windows.hpp"

#include <windows.h>

#include <cstring>
#include <mutex>

#include "svg_wasm/svg_wasm.h"
#include "svg_wasm/wasm-rt-impl.h"

// The import side of an instance, as the C translation of the module names it.
struct Z_wbg_instance_t {
  zw::SvgModule::Host* host;
};

namespace zw {
namespace {

// A value of the bindings' object table.
struct Value {
  enum class Kind { Undefined, Null, Boolean, String, Bytes, Memory, Buffer, View, Array, Iterator, Step, Error };
  Kind kind = Kind::Undefined;
  bool flag = false;                          // Boolean; Step: done
  std::string text;                           // String, Error
  std::shared_ptr<const std::string> bytes;   // Bytes: host bytes, never changed
  std::uint32_t offset = 0, length = 0;       // View: a window on the module's memory
  std::vector<std::shared_ptr<Value>> items;  // Array
  std::shared_ptr<Value> target;              // Iterator: its array; Step: its value
  std::size_t position = 0;                   // Iterator
};
using Ref = std::shared_ptr<Value>;

Ref make(Value::Kind kind) {
  auto value = std::make_shared<Value>();
  value->kind = kind;
  return value;
}

// Indices below this are the table's fixed entries (undefined, null, true, false at 128..131).
constexpr std::uint32_t kFirstFree = 132;

std::mutex& module_mutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

struct SvgModule::Host {
  Z_svg_instance_t instance{};
  Z_wbg_instance_t imports{this};
  bool instantiated = false;
  bool broken = false;
  std::string thrown;  // the message of the module's last throw
  std::vector<Ref> table = std::vector<Ref>(kFirstFree);
  std::vector<std::uint32_t> free_slots;
  std::uint32_t drawing = 0;  // the parsed document, 0 when none

  Ref get(std::uint32_t index) const {
    if (index == 129) return make(Value::Kind::Null);
    if (index < table.size() && table[index]) return table[index];
    return make(Value::Kind::Undefined);
  }
  std::uint32_t add(Ref value) {
    if (!free_slots.empty()) {
      std::uint32_t index = free_slots.back();
      free_slots.pop_back();
      table[index] = std::move(value);
      return index;
    }
    table.push_back(std::move(value));
    return std::uint32_t(table.size() - 1);
  }
  void drop(std::uint32_t index) {
    if (index < kFirstFree || index >= table.size() || !table[index]) return;
    table[index].reset();
    free_slots.push_back(index);
  }
  Ref take(std::uint32_t index) {
    Ref value = get(index);
    drop(index);
    return value;
  }

  wasm_rt_memory_t& memory() { return *Z_svgZ_memory(&instance); }
  // Module memory [offset, offset + size), or nullptr when it lies outside.
  std::uint8_t* at(std::uint32_t offset, std::uint32_t size) {
    wasm_rt_memory_t& m = memory();
    if (std::uint64_t(offset) + size > m.size) return nullptr;
    return m.data + offset;
  }
  std::int32_t read_i32(std::uint32_t offset) {
    std::int32_t value = 0;
    if (auto* p = at(offset, 4)) std::memcpy(&value, p, 4);
    return value;
  }
  void write_i32(std::uint32_t offset, std::int32_t value) {
    if (auto* p = at(offset, 4)) std::memcpy(p, &value, 4);
  }
  std::string read_string(std::uint32_t offset, std::uint32_t size) {
    auto* p = at(offset, size);
    return p ? std::string(reinterpret_cast<const char*>(p), size) : std::string();
  }
  // The bytes a byte-array value holds (host bytes or a window on memory).
  std::string_view bytes_of(const Value& value) {
    if (value.kind == Value::Kind::Bytes && value.bytes) return *value.bytes;
    if (value.kind == Value::Kind::View) {
      auto* p = at(value.offset, value.length);
      if (p) return {reinterpret_cast<const char*>(p), value.length};
    }
    if (value.kind == Value::Kind::Buffer) return {reinterpret_cast<const char*>(memory().data), memory().size};
    return {};
  }
  // Host text copied into module memory, allocated with the module's own allocator.
  std::pair<std::uint32_t, std::uint32_t> pass(std::string_view text) {
    std::uint32_t size = std::uint32_t(text.size());
    std::uint32_t pointer = Z_svgZ___wbindgen_malloc(&instance, size, 1);
    if (auto* p = at(pointer, size)) std::memcpy(p, text.data(), size);
    return {pointer, size};
  }
};

}  // namespace zw

// The host functions the module imports (module "wbg"), named as the C
// translation expects.
namespace {
using zw::Value;
using Kind = zw::Value::Kind;
zw::SvgModule::Host& host_of(Z_wbg_instance_t* wbg) { return *wbg->host; }
}  // namespace

extern "C" {

u32 Z_wbgZ___wbindgen_memory(Z_wbg_instance_t* w) { return host_of(w).add(zw::make(Kind::Memory)); }

u32 Z_wbgZ___wbg_buffer_12d079cc21e14bdb(Z_wbg_instance_t* w, u32) { return host_of(w).add(zw::make(Kind::Buffer)); }

u32 Z_wbgZ___wbg_newwithbyteoffsetandlength_aa4a17c33a06e5cb(Z_wbg_instance_t* w, u32, u32 offset, u32 length) {
  auto view = zw::make(Kind::View);
  view->offset = offset;
  view->length = length;
  return host_of(w).add(std::move(view));
}

// new Uint8Array(source): over the memory's buffer, a window on all of it;
// over another byte array, a host copy of its bytes.
u32 Z_wbgZ___wbg_new_63b92bc8671ed464(Z_wbg_instance_t* w, u32 source) {
  auto& h = host_of(w);
  if (h.get(source)->kind == Kind::Buffer) {
    auto view = zw::make(Kind::View);
    view->length = h.memory().size;
    return h.add(std::move(view));
  }
  auto copy = zw::make(Kind::Bytes);
  copy->bytes = std::make_shared<const std::string>(h.bytes_of(*h.get(source)));
  return h.add(std::move(copy));
}

u32 Z_wbgZ___wbg_instanceof_Uint8Array_2b3bbecd033d19f6(Z_wbg_instance_t* w, u32 index) {
  Kind kind = host_of(w).get(index)->kind;
  return kind == Kind::Bytes || kind == Kind::View;
}

u32 Z_wbgZ___wbg_length_c20a40f15020d68a(Z_wbg_instance_t* w, u32 index) {
  auto& h = host_of(w);
  auto value = h.get(index);
  if (value->kind == Kind::Array) return u32(value->items.size());
  return u32(h.bytes_of(*value).size());
}

// target.set(source, offset): copies a byte array into a window on memory.
void Z_wbgZ___wbg_set_a47bac70306a19a7(Z_wbg_instance_t* w, u32 target, u32 source, u32 offset) {
  auto& h = host_of(w);
  auto into = h.get(target);
  std::string_view from = h.bytes_of(*h.get(source));
  if (into->kind != Kind::View || std::uint64_t(offset) + from.size() > into->length) return;
  if (auto* p = h.at(into->offset + offset, u32(from.size()))) std::memcpy(p, from.data(), from.size());
}

u32 Z_wbgZ___wbg_new_16b304a2cfa7ff4a(Z_wbg_instance_t* w) { return host_of(w).add(zw::make(Kind::Array)); }

u32 Z_wbgZ___wbg_push_a5b05aedc7234f9f(Z_wbg_instance_t* w, u32 array, u32 item) {
  auto& h = host_of(w);
  auto into = h.get(array);
  if (into->kind != Kind::Array) return 0;
  into->items.push_back(h.get(item));
  return u32(into->items.size());
}

u32 Z_wbgZ___wbg_values_839f3396d5aac002(Z_wbg_instance_t* w, u32 array) {
  auto& h = host_of(w);
  auto iterator = zw::make(Kind::Iterator);
  iterator->target = h.get(array);
  return h.add(std::move(iterator));
}

u32 Z_wbgZ___wbg_next_196c84450b364254(Z_wbg_instance_t* w, u32 index) {
  auto& h = host_of(w);
  auto iterator = h.get(index);
  auto step = zw::make(Kind::Step);
  const auto& array = iterator->target;
  if (iterator->kind == Kind::Iterator && array && iterator->position < array->items.size()) {
    step->target = array->items[iterator->position++];
  } else {
    step->flag = true;
    step->target = zw::make(Kind::Undefined);
  }
  return h.add(std::move(step));
}

u32 Z_wbgZ___wbg_done_298b57d23c0fc80c(Z_wbg_instance_t* w, u32 index) {
  auto step = host_of(w).get(index);
  return step->kind == Kind::Step && step->flag;
}

u32 Z_wbgZ___wbg_value_d93c65011f51a456(Z_wbg_instance_t* w, u32 index) {
  auto& h = host_of(w);
  auto step = h.get(index);
  return h.add(step->kind == Kind::Step && step->target ? step->target : zw::make(Kind::Undefined));
}

void Z_wbgZ___wbindgen_object_drop_ref(Z_wbg_instance_t* w, u32 index) { host_of(w).drop(index); }

u32 Z_wbgZ___wbindgen_string_new(Z_wbg_instance_t* w, u32 pointer, u32 size) {
  auto& h = host_of(w);
  auto text = zw::make(Kind::String);
  text->text = h.read_string(pointer, size);
  return h.add(std::move(text));
}

// Writes (pointer, length) of the value's text in module memory at `result`, or (0, 0).
void Z_wbgZ___wbindgen_string_get(Z_wbg_instance_t* w, u32 result, u32 index) {
  auto& h = host_of(w);
  auto value = h.get(index);
  std::pair<std::uint32_t, std::uint32_t> passed{0, 0};
  if (value->kind == Kind::String) passed = h.pass(value->text);
  h.write_i32(result + 4, std::int32_t(passed.second));
  h.write_i32(result, std::int32_t(passed.first));
}

u32 Z_wbgZ___wbg_new_28c511d9baebfa89(Z_wbg_instance_t* w, u32 pointer, u32 size) {
  auto& h = host_of(w);
  auto error = zw::make(Kind::Error);
  error->text = h.read_string(pointer, size);
  return h.add(std::move(error));
}

// The module gave up: keep its message and unwind to the guarded call.
void Z_wbgZ___wbindgen_throw(Z_wbg_instance_t* w, u32 pointer, u32 size) {
  {
    auto& h = host_of(w);
    h.thrown = h.read_string(pointer, size);
  }
  wasm_rt_trap(WASM_RT_TRAP_UNREACHABLE);
}

}  // extern "C"

namespace zw {
namespace {

struct Call {
  void (*body)(SvgModule::Host&, void*);
  SvgModule::Host* host;
  void* context;
  int trap;
};

// The one place that catches the module's traps: a trap jumps back here.
void run_guarded(Call& call) {
  int trap = wasm_rt_impl_try();
  if (trap != 0) {
    call.trap = trap;
    return;
  }
  call.body(*call.host, call.context);
  call.trap = 0;
}

DWORD WINAPI call_thread(LPVOID parameter) {
  run_guarded(*static_cast<Call*>(parameter));
  return 0;
}

// The module's code is deeply recursive on nested documents: each call runs
// on a thread of its own with room for the call depth the runtime allows.
constexpr SIZE_T kCallStack = SIZE_T(256) << 20;

// Runs body(host, context) in the module; the trap's text on failure.
template <class Context>
Status call_module(SvgModule::Host& host, void (*body)(SvgModule::Host&, void*), Context& context) {
  if (host.broken) return fail("the SVG renderer stopped after an earlier failure");
  Call call{body, &host, &context, 0};
  HANDLE thread = CreateThread(nullptr, kCallStack, call_thread, &call, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) return fail("the SVG renderer could not start a thread");
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  if (call.trap == 0) return {};
  host.broken = true;
  std::string why = host.thrown.empty() ? wasm_rt_strerror(wasm_rt_trap_t(call.trap)) : host.thrown;
  return fail("the SVG renderer stopped: " + why);
}

// The text of an error value the bindings hand back.
std::string error_text(const Value& value) {
  if (!value.text.empty()) return value.text;
  return "unknown error";
}

}  // namespace

SvgModule::SvgModule() : host_(std::make_unique<Host>()) {}

namespace {

// One idle instance is kept for the next render: a fresh one would grow and
// touch its memory again page by page. A failed one is never kept.
std::unique_ptr<SvgModule::Host>& idle_instance() {
  static std::unique_ptr<SvgModule::Host> idle;
  return idle;
}

}  // namespace

SvgModule::~SvgModule() {
  if (!host_->instantiated) return;
  std::lock_guard lock(module_mutex());
  Host& h = *host_;
  if (!h.broken && h.drawing != 0) {
    int none = 0;
    (void)call_module(h, [](Host& host, void*) { Z_svgZ___wbg_resvg_free(&host.instance, host.drawing); }, none);
    h.drawing = 0;
  }
  if (!h.broken && !idle_instance()) {
    h.table.assign(kFirstFree, nullptr);
    h.free_slots.clear();
    h.thrown.clear();
    idle_instance() = std::move(host_);
    return;
  }
  Z_svg_free(&h.instance);
}

Result<std::unique_ptr<SvgModule>> SvgModule::create() {
  std::lock_guard lock(module_mutex());
  static bool runtime_ready = [] {
    wasm_rt_init();
    Z_svg_init_module();
    return true;
  }();
  (void)runtime_ready;
  std::unique_ptr<SvgModule> module(new SvgModule());
  if (idle_instance()) {
    module->host_ = std::move(idle_instance());
    return module;
  }
  int none = 0;
  auto started = call_module(*module->host_, [](Host& host, void*) {
    Z_svg_instantiate(&host.instance, &host.imports);
    host.instantiated = true;
  }, none);
  if (!started) return fail(started.error());
  return module;
}

Status SvgModule::parse(std::string_view svg, const std::string& options_json, const std::vector<FontBytes>& fonts) {
  std::lock_guard lock(module_mutex());
  Host& h = *host_;
  struct Context {
    std::string_view svg;
    const std::string& options;
    const std::vector<FontBytes>& fonts;
    std::int32_t r0 = 0, r1 = 0, r2 = 0;
  } context{svg, options_json, fonts};
  auto called = call_module(h, [](Host& host, void* c) {
    auto& x = *static_cast<Context*>(c);
    if (host.drawing != 0) {
      Z_svgZ___wbg_resvg_free(&host.instance, host.drawing);
      host.drawing = 0;
    }
    auto text = make(Value::Kind::Bytes);
    text->bytes = std::make_shared<const std::string>(x.svg);
    auto list = make(Value::Kind::Array);
    for (const FontBytes& font : x.fonts) {
      auto item = make(Value::Kind::Bytes);
      item->bytes = font;
      list->items.push_back(std::move(item));
    }
    std::uint32_t svg_index = host.add(std::move(text));
    std::uint32_t fonts_index = host.add(std::move(list));
    auto [options, options_size] = host.pass(x.options);
    std::uint32_t result = Z_svgZ___wbindgen_add_to_stack_pointer(&host.instance, std::uint32_t(-16));
    Z_svgZ_resvg_new(&host.instance, result, svg_index, options, options_size, fonts_index);
    x.r0 = host.read_i32(result);
    x.r1 = host.read_i32(result + 4);
    x.r2 = host.read_i32(result + 8);
    Z_svgZ___wbindgen_add_to_stack_pointer(&host.instance, 16);
  }, context);
  if (!called) return fail(called.error());
  if (context.r2 != 0) return fail(error_text(*h.take(std::uint32_t(context.r1))));
  h.drawing = std::uint32_t(context.r0);
  return {};
}

Result<SvgModule::Pixels> SvgModule::render() {
  std::lock_guard lock(module_mutex());
  Host& h = *host_;
  if (h.drawing == 0) return fail("no document to draw");
  struct Context {
    std::int32_t r0 = 0, r1 = 0, r2 = 0;
    Pixels pixels;
  } context;
  auto called = call_module(h, [](Host& host, void* c) {
    auto& x = *static_cast<Context*>(c);
    std::uint32_t result = Z_svgZ___wbindgen_add_to_stack_pointer(&host.instance, std::uint32_t(-16));
    Z_svgZ_resvg_render(&host.instance, result, host.drawing);
    x.r0 = host.read_i32(result);
    x.r1 = host.read_i32(result + 4);
    x.r2 = host.read_i32(result + 8);
    Z_svgZ___wbindgen_add_to_stack_pointer(&host.instance, 16);
    if (x.r2 != 0) return;
    std::uint32_t image = std::uint32_t(x.r0);
    x.pixels.width = Z_svgZ_renderedimage_width(&host.instance, image);
    x.pixels.height = Z_svgZ_renderedimage_height(&host.instance, image);
    Ref bytes = host.take(Z_svgZ_renderedimage_pixels(&host.instance, image));
    std::string_view data = host.bytes_of(*bytes);
    x.pixels.rgba.assign(data.begin(), data.end());
    Z_svgZ___wbg_renderedimage_free(&host.instance, image);
  }, context);
  if (!called) return fail(called.error());
  if (context.r2 != 0) return fail(error_text(*h.take(std::uint32_t(context.r1))));
  if (context.pixels.rgba.size() != std::size_t(context.pixels.width) * context.pixels.height * 4) {
    return fail("the SVG renderer returned a picture of the wrong size");
  }
  return std::move(context.pixels);
}

}  // namespace zw
