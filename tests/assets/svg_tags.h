#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vt::art_test {

// One start tag of an SVG file: element name and attributes, with the
// declarations of an inline style="" folded in as attributes.
struct SvgTag {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// Splits SVG text into its start tags; end tags and text are skipped. Only the
// plain subset the art set uses is understood (no comments, CDATA or entities).
std::vector<SvgTag> ScanTags(std::string_view text);

// Problems that make the renderer's rasteriser drop or misdraw a shape: elements
// outside the supported subset, unresolved or duplicate gradient ids, colours
// that are not #rrggbb, and bounding-box gradients given in fractions (the
// rasteriser reads those as user units, so the gradient collapses to one end), and
// dashed circles or ellipses (dashed from uninitialised memory, so drawn differently from
// run to run).
// Each problem is one readable line; an empty result means the file is usable.
std::vector<std::string> CheckSvgSubset(std::string_view text);

// The root element's width and height attributes, or {0, 0} when missing.
struct SvgSize {
  double width = 0;
  double height = 0;
};
SvgSize RootSize(std::string_view text);

}  // namespace vt::art_test
