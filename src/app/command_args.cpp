/*
 * Looks up command arguments and checks their types. Failures are worded in one place, giving
 * texts such as "invalid arguments for add_custom_root: path is missing". The object holds only a
 * view of the command name and a reference to the arguments, so both must outlive it.
 */
#include "app/command_args.hpp"

namespace zw {

std::string CommandArgs::error(std::string_view key, std::string_view problem) const {
  return "invalid arguments for " + std::string(command_) + ": " + std::string(key) + " " + std::string(problem);
}

const Json* CommandArgs::find(std::string_view key) const {
  // Arguments that are not an object count as having no keys, so a required one is reported as
  // missing.
  if (!args_.is_object()) return nullptr;
  auto it = args_.find(key);
  return it == args_.end() ? nullptr : &*it;
}

Result<std::string> CommandArgs::text(std::string_view key) const {
  const Json* v = find(key);
  if (!v) return fail(error(key, "is missing"));
  if (!v->is_string()) return fail(error(key, "must be a string"));
  return v->get<std::string>();
}

Result<bool> CommandArgs::boolean(std::string_view key) const {
  const Json* v = find(key);
  if (!v) return fail(error(key, "is missing"));
  if (!v->is_boolean()) return fail(error(key, "must be a boolean"));
  return v->get<bool>();
}

Result<std::optional<std::string>> CommandArgs::optional_text(std::string_view key) const {
  const Json* v = find(key);
  if (!v || v->is_null()) return std::optional<std::string>();
  if (!v->is_string()) return fail(error(key, "must be a string or null"));
  return std::optional<std::string>(v->get<std::string>());
}

Result<Json> CommandArgs::required(std::string_view key) const {
  const Json* v = find(key);
  if (!v) return fail(error(key, "is missing"));
  // A present null passes, since find() gives a null pointer only for an absent key.
  return *v;
}

Json CommandArgs::any(std::string_view key) const {
  const Json* v = find(key);
  return v ? *v : Json();
}

}  // namespace zw
