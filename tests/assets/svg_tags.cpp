/*
 * Reads SVG text with a small hand-written scanner and judges it against the subset that the art
 * may use. ScanTags turns the text into a flat list of start tags without nesting, folding inline
 * styles into the attributes, and both CheckSvgSubset and RootSize work from that list. The check
 * gathers ids and references while it walks the tags and matches them only at the end. Malformed
 * input raises no error: scanning a tag stops early and keeps what was read.
 */
#include "tests/assets/svg_tags.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace vt::art_test {
namespace {

// Text of nothing but whitespace makes both ends meet and gives an empty string.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Splits "fill:url(#a);stroke:none" into fill and stroke entries. A key already present is
// overwritten, so within one tag the later value is kept. The last declaration needs no semicolon,
// and a piece without a colon is dropped.
void FoldStyle(const std::string& style, std::map<std::string, std::string>& into) {
  size_t pos = 0;
  while (pos < style.size()) {
    size_t end = style.find(';', pos);
    if (end == std::string::npos) end = style.size();
    std::string_view decl(style.data() + pos, end - pos);
    size_t colon = decl.find(':');
    if (colon != std::string_view::npos) {
      into[Trim(decl.substr(0, colon))] = Trim(decl.substr(colon + 1));
    }
    pos = end + 1;
  }
}

// Demands the full seven characters, so the short form #fff is refused. Digits may be upper or
// lower case.
bool IsHexColour(const std::string& v) {
  if (v.size() != 7 || v[0] != '#') return false;
  for (size_t i = 1; i < v.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
  }
  return true;
}

// Names are matched with their case, as XML requires.
const std::set<std::string>& AllowedElements() {
  static const std::set<std::string> kAllowed = {
      "svg",  "defs",     "g",       "path",           "rect",           "circle", "ellipse",
      "line", "polyline", "polygon", "linearGradient", "radialGradient", "stop"};
  return kAllowed;
}

}  // namespace

std::vector<SvgTag> ScanTags(std::string_view text) {
  std::vector<SvgTag> tags;
  size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string_view::npos) {
    ++pos;
    // End tags, declarations and "<!" constructs are passed over; the search resumes just behind
    // their '<'.
    if (pos >= text.size() || text[pos] == '/' || text[pos] == '?' || text[pos] == '!') continue;
    SvgTag tag;
    while (pos < text.size() && (std::isalnum(static_cast<unsigned char>(text[pos])) ||
                                 text[pos] == ':' || text[pos] == '-')) {
      tag.name += text[pos++];
    }
    // Attributes up to the closing '>'.
    while (pos < text.size() && text[pos] != '>') {
      // Treating '/' as a separator makes "<rect/>" and "<rect>" scan alike.
      if (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == '/') {
        ++pos;
        continue;
      }
      size_t eq = text.find('=', pos);
      size_t close = text.find('>', pos);
      // No '=' before the next '>' means no attribute is left in this tag. If '>' is missing too,
      // pos becomes npos and the outer search ends.
      if (eq == std::string_view::npos || eq > close) {
        pos = close;
        break;
      }
      std::string key = Trim(text.substr(pos, eq - pos));
      size_t q = eq + 1;
      while (q < text.size() && std::isspace(static_cast<unsigned char>(text[q]))) ++q;
      if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) {
        pos = close;
        break;
      }
      // The value runs to the same kind of quote that opened it, so it may hold the other kind, or
      // a '>'.
      size_t end = text.find(text[q], q + 1);
      if (end == std::string_view::npos) {
        // An unclosed quote ends the whole scan, but the tag is still stored with the attributes
        // read so far.
        pos = text.size();
        break;
      }
      std::string value(text.substr(q + 1, end - q - 1));
      if (key == "style") {
        FoldStyle(value, tag.attributes);
      } else {
        tag.attributes[key] = value;
      }
      pos = end + 1;
    }
    tags.push_back(std::move(tag));
  }
  return tags;
}

std::vector<std::string> CheckSvgSubset(std::string_view text) {
  std::vector<std::string> problems;
  std::vector<SvgTag> tags = ScanTags(text);
  std::set<std::string> ids;
  // Resolved after the loop, so a shape may refer to a gradient defined further down.
  std::vector<std::string> references;
  for (const SvgTag& tag : tags) {
    if (!AllowedElements().count(tag.name)) {
      problems.push_back("unsupported element <" + tag.name + ">");
    }
    for (const auto& [key, value] : tag.attributes) {
      if (key == "class" || key == "href" || key == "xlink:href" || key == "filter" ||
          key == "mask" || key == "clip-path") {
        problems.push_back("unsupported attribute " + key + " on <" + tag.name + ">");
      }
      // insert() reports false in second when the id was already there.
      if (key == "id" && !ids.insert(value).second) {
        problems.push_back("duplicate id \"" + value + "\"");
      }
      if (key == "fill" || key == "stroke" || key == "stop-color") {
        if (value.rfind("url(#", 0) == 0 && value.back() == ')') {
          // Cuts off the five characters of "url(#" and the closing bracket: "url(#a)" has size 7,
          // so one character, "a", is taken.
          references.push_back(value.substr(5, value.size() - 6));
        } else if (value != "none" && !IsHexColour(value)) {
          problems.push_back(key + " \"" + value + "\" on <" + tag.name + "> is not #rrggbb");
        }
      }
    }
    // The rasteriser dashes a circle's or ellipse's outline from uninitialised memory at some
    // sizes, so the same file now and then draws a stray band: such rings are drawn as arcs.
    if ((tag.name == "circle" || tag.name == "ellipse") &&
        tag.attributes.count("stroke-dasharray") &&
        tag.attributes.at("stroke-dasharray") != "none") {
      problems.push_back("stroke-dasharray on <" + tag.name + ">: draw the dashes as arcs");
    }
    bool gradient = tag.name == "linearGradient" || tag.name == "radialGradient";
    auto units = tag.attributes.find("gradientUnits");
    // Without gradientUnits a gradient uses its bounding box, the SVG default, so a missing
    // attribute is checked as well.
    if (gradient && (units == tag.attributes.end() || units->second != "userSpaceOnUse")) {
      auto id = tag.attributes.find("id");
      std::string gradient_id = id == tag.attributes.end() ? "" : id->second;
      for (const char* coord : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
        auto it = tag.attributes.find(coord);
        // The empty test protects back(). Even a plain "0" is reported; it has to be "0%".
        if (it != tag.attributes.end() && (it->second.empty() || it->second.back() != '%')) {
          problems.push_back("bounding-box gradient \"" + gradient_id + "\" gives " + coord +
                             "=\"" + it->second + "\" without %");
        }
      }
    }
  }
  for (const std::string& ref : references) {
    if (!ids.count(ref)) problems.push_back("url(#" + ref + ") names no element of the file");
  }
  return problems;
}

// The first svg tag decides and nested ones are ignored. strtod stops at the first character that
// is not part of a number, so "10px" reads as 10, and an absent attribute leaves 0.
SvgSize RootSize(std::string_view text) {
  for (const SvgTag& tag : ScanTags(text)) {
    if (tag.name != "svg") continue;
    SvgSize size;
    auto w = tag.attributes.find("width");
    auto h = tag.attributes.find("height");
    if (w != tag.attributes.end()) size.width = std::strtod(w->second.c_str(), nullptr);
    if (h != tag.attributes.end()) size.height = std::strtod(h->second.c_str(), nullptr);
    return size;
  }
  return {};
}

}  // namespace vt::art_test
