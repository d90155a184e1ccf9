/*
 * Reads SVG text with a small hand-written scanner and serves two independent callers.
 * check_svg_reference_depth turns elements with ids and the references to them into a graph and
 * limits its heaviest path. frame_svg_document checks the nesting, works out the document's size
 * and rewrites the root's start tag. Both begin with skip_prolog and read tags with
 * read_start_tag, whose results are views into the caller's text, so that text must outlive them.
 * The skipping helpers return npos for a construct that is not closed, and their callers must test
 * for it before going on.
 */
#include "sync/maps/svg_frame.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zw {

namespace {

constexpr std::string_view kParseFailure = "map could not be parsed: ";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_name_char(char c) { return !is_space(c) && c != '>' && c != '/' && c != '=' && c != '<'; }

// `value` is the text between the quotes exactly as written; `begin` and `end` let the whole
// attribute be copied unchanged, with its own quotes.
struct Attribute {
  std::string_view name;
  std::string_view value;
  std::size_t begin = 0;  // the attribute's text, from its name to its closing quote
  std::size_t end = 0;
};

// `name_end` marks where frame_svg_document cuts the tag to put its own attributes straight after
// the name.
struct StartTag {
  std::string_view name;
  std::size_t name_end = 0;
  std::size_t end = 0;  // just past '>'
  bool empty = false;   // "/>"
  std::vector<Attribute> attributes;
};

// Past the end of the construct starting at `at` that ends with `close`; npos when unclosed.
std::size_t skip_to(std::string_view text, std::size_t at, std::string_view close) {
  std::size_t found = text.find(close, at);
  return found == std::string_view::npos ? found : found + close.size();
}

// A DOCTYPE with its internal subset in brackets and quoted literals.
std::size_t skip_doctype(std::string_view text, std::size_t at) {
  // Declarations in the internal subset have their own '>', so only one outside the brackets ends
  // the DOCTYPE: in `<!DOCTYPE svg [<!ENTITY a "b">]>` the first '>' is met at depth 1 and passed
  // over.
  int brackets = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      // Jumps to the matching quote, so brackets and '>' inside a literal are not counted; the
      // loop's own step then moves past that quote.
      i = text.find(c, i + 1);
      if (i == std::string_view::npos) return i;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']') {
      --brackets;
    } else if (c == '>' && brackets <= 0) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// The start tag at `at` (text[at] == '<'); none when it is not closed.
std::optional<StartTag> read_start_tag(std::string_view text, std::size_t at) {
  StartTag tag;
  std::size_t i = at + 1;
  std::size_t name_begin = i;
  while (i < text.size() && is_name_char(text[i])) ++i;
  tag.name = text.substr(name_begin, i - name_begin);
  tag.name_end = i;
  if (tag.name.empty()) return std::nullopt;
  // Each pass reads one attribute or ends the tag. Running out of text leaves the loop and gives
  // none, as an unclosed tag must.
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    if (i >= text.size()) break;
    if (text[i] == '>') {
      tag.end = i + 1;
      return tag;
    }
    if (text.compare(i, 2, "/>") == 0) {
      tag.end = i + 2;
      tag.empty = true;
      return tag;
    }
    Attribute attribute;
    attribute.begin = i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    attribute.name = text.substr(attribute.begin, i - attribute.begin);
    while (i < text.size() && is_space(text[i])) ++i;
    // A name must be followed by '=' and a quoted value. A lone '/' is no name character, so it
    // gives an empty name and is refused here too, which also keeps the loop from standing still.
    if (attribute.name.empty() || i >= text.size() || text[i] != '=') return std::nullopt;
    ++i;
    while (i < text.size() && is_space(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
    // Only the same kind of quote closes the value, so '>' and the other quote may appear inside
    // it.
    std::size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    attribute.value = text.substr(i + 1, close - i - 1);
    attribute.end = close + 1;
    i = close + 1;
    tag.attributes.push_back(attribute);
  }
  return std::nullopt;
}

// Skips what may come before the root element: a byte order mark, the XML
// declaration, processing instructions, comments, a DOCTYPE and spaces.
std::size_t skip_prolog(std::string_view text) {
  std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (i < text.size()) {
    if (is_space(text[i])) {
      ++i;
    } else if (text.compare(i, 2, "<?") == 0) {
      i = skip_to(text, i, "?>");
    } else if (text.compare(i, 4, "<!--") == 0) {
      i = skip_to(text, i + 4, "-->");
    } else if (text.compare(i, 9, "<!DOCTYPE") == 0) {
      i = skip_doctype(text, i + 9);
    } else {
      // The first thing that is not prolog, which need not be '<': plain text stops here as well,
      // so frame_svg_document tests the character itself.
      return i;
    }
  }
  return std::string_view::npos;
}

// The element content after the root's start tag: every tag closed and no
// more than kMaxSvgNesting elements open at once.
Status check_content(std::string_view text, std::size_t at) {
  // Nesting is followed by this count alone: a start tag adds one, an end tag takes one and an
  // empty element changes nothing. It reaches zero at the root's end tag, and text after that is
  // not examined.
  int open = 1;  // the root
  std::size_t i = at;
  while (open > 0) {
    i = text.find('<', i);
    if (i == std::string_view::npos) return fail(std::string(kParseFailure) + "the document ends inside an element");
    std::size_t next = std::string_view::npos;
    // Comments and CDATA sections can hold '<' and '>' that are not markup, so they are recognised
    // before tags and jumped over whole. The search begins after the four opening characters, so
    // the dashes of `<!-->` do not also close it.
    if (text.compare(i, 4, "<!--") == 0) {
      next = skip_to(text, i + 4, "-->");
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      next = skip_to(text, i + 9, "]]>");
    } else if (text.compare(i, 2, "<?") == 0) {
      next = skip_to(text, i + 2, "?>");
    } else if (text.compare(i, 2, "</") == 0) {
      next = skip_to(text, i + 2, ">");
      --open;
    } else {
      if (open > kMaxSvgNesting) {
        return fail(std::string(kParseFailure) + "Excessive depth in document: " + std::to_string(kMaxSvgNesting));
      }
      auto tag = read_start_tag(text, i);
      if (tag) {
        next = tag->end;
        if (!tag->empty) ++open;
      }
    }
    // Every branch above leaves `next` at npos when its construct has no end, so this one test
    // covers them all.
    if (next == std::string_view::npos) return fail(std::string(kParseFailure) + "a tag is not closed");
    i = next;
  }
  return {};
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// A number at the start of `s`, which advances past it.
std::optional<double> take_number(std::string_view& s) {
  s = trim(s);
  // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars also reads "inf" and "nan", which must not reach the size arithmetic.
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  s.remove_prefix(std::size_t(end - s.data()));
  return value;
}

// An absolute length in pixels at 96 per inch; none for a percentage, a
// font-relative unit or anything unreadable.
std::optional<double> absolute_length(std::string_view text) {
  std::string_view s = trim(text);
  auto number = take_number(s);
  if (!number) return std::nullopt;
  static constexpr std::array<std::pair<std::string_view, double>, 7> units{{
      {"", 1}, {"px", 1}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"pt", 96.0 / 72}, {"pc", 16}}};
  for (const auto& [unit, factor] : units) {
    // The whole remainder must equal a unit: "2in" leaves "in" and gives 192, a bare "300" leaves
    // nothing and gives 300, while "50%" and "2em" match no entry and give none.
    if (trim(s) == unit) return *number * factor;
  }
  return std::nullopt;
}

struct ViewBox {
  double x, y, width, height;
};

// Four numbers separated by spaces, a single comma or both, so "0 0 800 450" and "0,0,800,450"
// read alike. Anything else gives none, which the caller treats like a missing viewBox.
std::optional<ViewBox> view_box(std::string_view text) {
  std::array<double, 4> v{};
  std::string_view s = text;
  for (std::size_t n = 0; n < v.size(); ++n) {
    s = trim(s);
    if (n > 0 && !s.empty() && s.front() == ',') s.remove_prefix(1);
    auto number = take_number(s);
    if (!number) return std::nullopt;
    v[n] = *number;
  }
  // Width and height must be positive because visible_area divides by them.
  if (!trim(s).empty() || v[2] <= 0 || v[3] <= 0) return std::nullopt;
  return ViewBox{v[0], v[1], v[2], v[3]};
}

// The user-space rectangle that preserveAspectRatio shows in a viewport of
// `width` x `height` for the view box `box`.
ViewBox visible_area(const ViewBox& box, double width, double height, std::string_view aspect) {
  std::string_view s = trim(aspect);
  if (s.starts_with("defer")) s = trim(s.substr(5));
  std::string_view align = s.substr(0, s.find_first_of(" \t\r\n"));
  // Without "slice" the scaling is "meet", also when the second word is missing or unknown.
  bool slice = trim(s.substr(align.size())) == "slice";
  double sx = width / box.width, sy = height / box.height;
  double ax = 0.5, ay = 0.5;
  if (align == "none") {
    ax = ay = 0;
  } else {
    if (align.size() == 8) {  // xMinYMin ... xMaxYMax; anything else is xMidYMid
      ax = align.substr(1, 3) == "Min" ? 0 : align.substr(1, 3) == "Max" ? 1 : 0.5;
      ay = align.substr(5, 3) == "Min" ? 0 : align.substr(5, 3) == "Max" ? 1 : 0.5;
    }
    // Meet takes the smaller scale, so the whole box fits; slice takes the larger, so the viewport
    // is covered. Only "none" keeps separate scales.
    sx = sy = slice ? std::max(sx, sy) : std::min(sx, sy);
  }
  // Maps the viewport's corners back to user space. For a box of 0 0 100 100 in 200 x 100, meet
  // gives scale 1 and tx 50, so the area is -50 0 200 100; slice gives scale 2 and ty -50, so it
  // is 0 25 100 50.
  double tx = -box.x * sx + (width - box.width * sx) * ax;
  double ty = -box.y * sy + (height - box.height * sy) * ay;
  return ViewBox{-tx / sx, -ty / sy, width / sx, height / sy};
}

// Also catches a length that became infinite when multiplied by its unit; `max_size` itself is
// still accepted.
bool usable(double size, double max_size) { return std::isfinite(size) && size > 0 && size <= max_size; }

// std::to_chars ignores the locale, so the decimal sign is a point as SVG needs, and it writes the
// shortest text that reads back as the same value. Negative zero does occur, as visible_area
// negates offsets that may be 0.
std::string number_text(double value) {
  if (value == 0) value = 0;  // no "-0"
  std::array<char, 32> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc() ? std::string(buffer.data(), end) : "0";
}

// The id an attribute's value names: "#id" in an href, "url(#id)" anywhere.
void named_ids(const Attribute& attribute, std::vector<std::string_view>& out) {
  std::string_view value = trim(attribute.value);
  // The suffix test covers both `href` and `xlink:href`.
  if (attribute.name.ends_with("href") && value.starts_with('#')) out.push_back(value.substr(1));
  // One value can name several ids: "fill:url(#a);stroke:url(#b)" gives a and b.
  for (std::size_t at = attribute.value.find("url(#"); at != std::string_view::npos;
       at = attribute.value.find("url(#", at + 5)) {
    std::size_t end = attribute.value.find(')', at + 5);
    if (end == std::string_view::npos) break;
    out.push_back(trim(attribute.value.substr(at + 5, end - at - 5)));
  }
}

// The deepest the renderer must go to draw the document: elements inside
// elements, and each reference (a <use>, a paint server, a clip path...)
// entering the element it names with everything that element holds. Read
// without recursion; a cycle adds nothing (renderers refuse cycles themselves).
struct ReferenceGraph {
  struct Edge {
    std::size_t to;       // a node, or an unresolved name while reading
    std::size_t weight;   // the levels of elements it enters
  };
  std::vector<std::vector<Edge>> edges{{}};  // node 0: the document
  // Each entry is the node holding the reference, then the name and weight. Names are resolved
  // only in longest_path, since an element may refer to an id that appears later in the document.
  std::vector<std::pair<std::size_t, std::pair<std::string_view, std::size_t>>> references;
  std::unordered_map<std::string_view, std::size_t> nodes;

  // A node's number is its index in `edges`, so both must grow together.
  std::size_t add_node(std::string_view id) {
    std::size_t node = edges.size();
    edges.emplace_back();
    nodes.emplace(id, node);  // the first element with an id keeps it
    return node;
  }

  // Adds the resolved references as edges, dropping names no element has, then walks depth first
  // from the document. The stack is a vector, so a long chain uses heap memory rather than the
  // call stack. `depth` holds the heaviest path below a node and is final once the node is kDone.
  std::size_t longest_path() {
    for (const auto& [from, named] : references) {
      auto found = nodes.find(named.first);
      if (found != nodes.end()) edges[from].push_back({found->second, named.second});
    }
    enum : char { kNew, kOpen, kDone };
    std::vector<char> state(edges.size(), kNew);
    std::vector<std::size_t> depth(edges.size(), 0);
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, 0}};  // node, next edge
    state[0] = kOpen;
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next < edges[node].size()) {
        const Edge& edge = edges[node][next++];
        // A new node is entered and a finished one contributes its known depth. A node still open
        // lies on the current path, so the edge closes a cycle and is ignored.
        if (state[edge.to] == kNew) {
          state[edge.to] = kOpen;
          // This may reallocate the stack and leave `node` and `next` dangling, so nothing may use
          // them after it in this pass; `next` was already advanced above.
          stack.emplace_back(edge.to, 0);
        } else if (state[edge.to] == kDone) {
          depth[node] = std::max(depth[node], depth[edge.to] + edge.weight);
        }
        continue;
      }
      // Copied because `node` refers to the entry that is about to be popped.
      std::size_t done = node;
      state[done] = kDone;
      stack.pop_back();
      if (!stack.empty()) {
        std::size_t parent = stack.back().first;
        // The edge that led here is not remembered, so every edge from the parent to this node is
        // tried and the heaviest counts.
        for (const Edge& edge : edges[parent]) {
          if (edge.to == done) depth[parent] = std::max(depth[parent], depth[done] + edge.weight);
        }
      }
    }
    return depth[0];
  }
};

}  // namespace

// Weights count element levels. With `<g id="a"/>`, `<use id="b" href="#a"/>` and `<use id="c"
// href="#b"/>` directly in the root, the document reaches c at weight 2, c reaches b at 1 and b
// reaches a at 1, so the depth is 4.
Status check_svg_reference_depth(std::string_view svg) {
  std::size_t at = skip_prolog(svg);
  // Text with no root passes here; frame_svg_document is what refuses it.
  if (at == std::string_view::npos) return {};
  ReferenceGraph graph;
  // Per open element: the node holding it (itself when it has an id) and
  // that node's element level.
  std::vector<std::pair<std::size_t, std::size_t>> open{{0, 0}};
  std::vector<std::string_view> named;
  for (std::size_t i = at; (i = svg.find('<', i)) != std::string_view::npos;) {
    std::size_t next = std::string_view::npos;
    if (svg.compare(i, 4, "<!--") == 0) {
      next = skip_to(svg, i + 4, "-->");
    } else if (svg.compare(i, 9, "<![CDATA[") == 0) {
      next = skip_to(svg, i + 9, "]]>");
    } else if (svg.compare(i, 2, "<?") == 0 || svg.compare(i, 2, "<!") == 0) {
      next = skip_to(svg, i + 2, ">");
    } else if (svg.compare(i, 2, "</") == 0) {
      next = skip_to(svg, i + 2, ">");
      // The first entry stands for the document and stays even after surplus end tags, so
      // open.back() below is valid.
      if (open.size() > 1) open.pop_back();
    } else if (auto tag = read_start_tag(svg, i)) {
      next = tag->end;
      // With the document's entry counted, the root is at level 1 and its children at level 2.
      std::size_t level = open.size();
      auto [holder, holder_level] = open.back();
      named.clear();
      for (const Attribute& attribute : tag->attributes) {
        // Only the first element with an id becomes a node; a later one with the same id stays
        // part of its holder.
        if (attribute.name == "id" && !attribute.value.empty() && !graph.nodes.contains(attribute.value)) {
          std::size_t node = graph.add_node(attribute.value);
          graph.edges[holder].push_back({node, level - holder_level});
          holder = node;
          holder_level = level;
        }
        named_ids(attribute, named);
      }
      // Done after all attributes are read, because `id` may follow `href` in the tag and change
      // the holder. The added 1 is the step into the named element.
      for (std::string_view id : named) graph.references.push_back({holder, {id, level - holder_level + 1}});
      if (!tag->empty) open.emplace_back(holder, holder_level);
    }
    // An unclosed construct is no failure here: reading stops and the graph built so far is
    // measured.
    if (next == std::string_view::npos) break;
    i = next;
  }
  if (graph.longest_path() > kMaxSvgReferenceDepth) {
    return fail(std::string(kParseFailure) + "references nested too deeply");
  }
  return {};
}

Result<SvgFrame> frame_svg_document(std::string_view svg, double target_width, double target_height,
                                    double max_size) {
  std::size_t at = skip_prolog(svg);
  if (at == std::string_view::npos || svg[at] != '<') return fail(std::string(kParseFailure) + "no root element");
  auto root = read_start_tag(svg, at);
  if (!root) return fail(std::string(kParseFailure) + "the root element is not closed");
  // Drops a namespace prefix, so `svg:svg` is accepted as well as `svg`.
  std::string_view local = root->name.substr(root->name.find(':') == std::string_view::npos ? 0 : root->name.find(':') + 1);
  if (local != "svg") return fail(std::string(kParseFailure) + "the root element is not svg");
  if (!root->empty) {
    if (auto content = check_content(svg, root->end); !content) return fail(content.error());
  }

  std::optional<std::string_view> width_text, height_text, box_text, aspect_text;
  for (const Attribute& attribute : root->attributes) {
    if (attribute.name == "width") width_text = attribute.value;
    if (attribute.name == "height") height_text = attribute.value;
    if (attribute.name == "viewBox") box_text = attribute.value;
    if (attribute.name == "preserveAspectRatio") aspect_text = attribute.value;
  }
  std::optional<ViewBox> box = box_text ? view_box(*box_text) : std::nullopt;
  std::optional<double> width = width_text ? absolute_length(*width_text) : std::nullopt;
  std::optional<double> height = height_text ? absolute_length(*height_text) : std::nullopt;
  SvgFrame frame;
  // The size comes from both lengths or from neither: width="100%" height="300" with a viewBox of
  // 0 0 800 450 gives 800 x 450.
  if (width && height) {
    frame.width = *width;
    frame.height = *height;
  } else if (box) {
    frame.width = box->width;
    frame.height = box->height;
  } else {
    return fail("map has no size");
  }
  // Must precede visible_area, which would divide by a zero scale if a side were 0.
  if (!usable(frame.width, max_size) || !usable(frame.height, max_size)) return fail("map size out of range");

  ViewBox shown = box ? visible_area(*box, frame.width, frame.height, aspect_text.value_or("xMidYMid meet"))
                      : ViewBox{0, 0, frame.width, frame.height};
  // The root element again, with its own sizing attributes replaced.
  std::string tag(svg.substr(at, root->name_end - at));
  // "none" lets each axis stretch by itself. A shown area of -50 0 200 100 drawn into 1024 x 576
  // is scaled by 5.12 across and 5.76 down.
  tag += " width=\"" + number_text(target_width) + "\" height=\"" + number_text(target_height) + "\" viewBox=\"" +
         number_text(shown.x) + " " + number_text(shown.y) + " " + number_text(shown.width) + " " +
         number_text(shown.height) + "\" preserveAspectRatio=\"none\"";
  // The old sizing attributes must go, as a repeated attribute is not well-formed XML. The others,
  // such as namespace declarations, are copied as written.
  for (const Attribute& attribute : root->attributes) {
    if (attribute.name == "width" || attribute.name == "height" || attribute.name == "viewBox" ||
        attribute.name == "preserveAspectRatio") {
      continue;
    }
    tag += ' ';
    tag += svg.substr(attribute.begin, attribute.end - attribute.begin);
  }
  tag += root->empty ? "/>" : ">";
  frame.text.reserve(svg.size() + 128);
  frame.text.append(svg.substr(0, at));
  frame.text += tag;
  frame.text.append(svg.substr(root->end));
  return frame;
}

}  // namespace zw
