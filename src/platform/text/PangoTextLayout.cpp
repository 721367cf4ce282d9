/*
 * Turns a text field into a pango layout and answers measuring, hit-testing and caret questions
 * from it. The queries go through laidOut, which takes the layout the field keeps or has build
 * make a new one. Pango counts UTF-8 bytes while text fields count UTF-16 units, so the offsets
 * made by toUtf8 are stored beside the layout and used in both directions. Points and caret
 * positions are shifted by the gutter, since the layout starts inside it. Before drawing,
 * followContext brings the shared context in line with the target.
 */
#include "platform/text/PangoTextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/TextField.h"

namespace kalvo::platform {

namespace {

std::string family(const Text& font) {
    std::string_view f = font.view();
    if (f == "_sans") return "DejaVu Sans";
    if (f == "_serif") return "DejaVu Serif";
    if (f == "_typewriter") return "DejaVu Sans Mono";
    return std::string(f);
}

// UTF-8 text and, for each UTF-16 index, its byte offset (one past the end included).
void toUtf8(const std::u16string& s, std::string& out, std::vector<int>& byteAt) {
    out.clear();
    byteAt.assign(s.size() + 1, 0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        byteAt[i] = int(out.size());
        uint32_t c = s[i];
        // A high surrogate counts as half of a pair when a low one follows it: D83D DE00 becomes
        // U+1F600, four bytes in UTF-8.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            // Nothing of the pair has been written yet, so both halves get the offset where the
            // character starts.
            byteAt[++i] = int(out.size());
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    byteAt[s.size()] = int(out.size());
}

// Goes back from a byte to the first UTF-16 index at or after it, by binary search, which works
// because the offsets do not decrease. For "aéb" they are 0, 1, 3 and 4, so byte 3 gives index 2.
// The start of a surrogate pair gives its high half.
int utf16IndexOfByte(const std::vector<int>& byteAt, int byte) {
    auto it = std::lower_bound(byteAt.begin(), byteAt.end(), byte);
    return int(it - byteAt.begin());
}

}  // namespace

void PangoTextLayout::LayoutDeleter::operator()(PangoLayout* l) const {
    g_object_unref(l);
}

// What the context last followed: the transform less its translation (which does not change
// a layout) and the target surface's font options.
struct PangoTextLayout::Followed {
    std::array<double, 4> matrix{};
    cairo_font_options_t* surfaceOptions = cairo_font_options_create();
    // Receives the options of the current surface for comparison. The swap in followContext then
    // makes it the remembered set, so no call has to allocate a new one.
    cairo_font_options_t* scratch = cairo_font_options_create();
    // False until the first call, so that the zero matrix above is not taken for one already
    // followed.
    bool any = false;
    Followed() = default;
    Followed(const Followed&) = delete;
    Followed& operator=(const Followed&) = delete;
    ~Followed() {
        cairo_font_options_destroy(surfaceOptions);
        cairo_font_options_destroy(scratch);
    }
};

PangoTextLayout::PangoTextLayout() : followed_(std::make_unique<Followed>()) {
    fontMap_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(fontMap_);
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    // Options set on the context take precedence over those of a surface, so hinting stays off
    // after pango_cairo_update_context. The context keeps its own copy, so opts can be destroyed.
    pango_cairo_context_set_font_options(context_, opts);
    cairo_font_options_destroy(opts);
}

PangoTextLayout::~PangoTextLayout() {
    // Drops this object's references; a layout that a field still keeps holds its own reference to
    // the context.
    g_object_unref(context_);
    g_object_unref(fontMap_);
}

void PangoTextLayout::followContext(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const std::array<double, 4> matrix{m.xx, m.yx, m.xy, m.yy};
    Followed& f = *followed_;
    cairo_surface_get_font_options(cairo_get_target(cr), f.scratch);
    if (f.any && matrix == f.matrix && cairo_font_options_equal(f.scratch, f.surfaceOptions)) return;
    pango_cairo_update_context(cr, context_);
    f.any = true;
    f.matrix = matrix;
    std::swap(f.scratch, f.surfaceOptions);
}

PangoTextLayout& PangoTextLayout::install(Runtime& rt) {
    auto& m = rt.lazy<TextMeasurer>(
        [] { return std::static_pointer_cast<TextMeasurer>(std::make_shared<PangoTextLayout>()); });
    return static_cast<PangoTextLayout&>(m);
}

// A field's layout as the field keeps it: the text in UTF-8 with the byte offset of each
// UTF-16 index, and the colours it was made with.
struct PangoTextLayout::Laid : TextMeasurer::CachedLayout {
    LayoutPtr layout;
    std::string utf8;
    std::vector<int> byteAt;
    ColorTransform ct;
};

// With ct null any kept colours will do, since colours do not change the metrics. The reference
// holds until the field drops or replaces its kept layout.
const PangoTextLayout::Laid& PangoTextLayout::laidOut(const TextField& field, const ColorTransform* ct) const {
    // A layout of another context (another measurer) is not reused.
    auto* kept = dynamic_cast<const Laid*>(field.cachedLayout());
    if (kept && pango_layout_get_context(kept->layout.get()) == context_ && (!ct || kept->ct == *ct)) return *kept;
    auto laid = std::make_unique<Laid>();
    toUtf8(field.displayedText(), laid->utf8, laid->byteAt);
    if (ct) laid->ct = *ct;
    laid->layout = build(field, laid->utf8, laid->byteAt, laid->ct);
    // Taken before the pointer is moved away: moving a unique_ptr leaves the object where it is,
    // so the reference stays good while the field owns it.
    const Laid& out = *laid;
    field.setCachedLayout(std::move(laid));
    return out;
}

PangoLayout* PangoTextLayout::layout(const TextField& field, const ColorTransform& ct) const {
    return laidOut(field, &ct).layout.get();
}

PangoTextLayout::LayoutPtr PangoTextLayout::build(const TextField& field, const std::string& utf8,
                                                  const std::vector<int>& byteAt, const ColorTransform& ct) const {
    LayoutPtr l(pango_layout_new(context_));
    pango_layout_set_text(l.get(), utf8.c_str(), int(utf8.size()));
    const TextFormat& def = field.defaultTextFormat();
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family(*def.font).c_str());
    // An absolute size is in pango units rather than points, with 1024 units to one: a size of 12
    // becomes 12288.
    pango_font_description_set_absolute_size(desc, *def.size * PANGO_SCALE);
    pango_layout_set_font_description(l.get(), desc);
    pango_font_description_free(desc);
    // Held at 0 or more, because pango takes a width of -1 to mean no width at all.
    const int box = int(std::max(0.0, field.fieldWidth() - 2 * TextField::kGutter) * PANGO_SCALE);
    if (field.wordWrap()) {
        pango_layout_set_width(l.get(), box);
        pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD_CHAR);
    }
    const std::vector<TextField::Run> runs = field.displayedRuns();
    // Pango aligns a layout as a whole, so the first run decides for the whole field.
    TextFormatAlign align = runs.empty() ? *def.align : *runs.front().format.align;
    pango_layout_set_alignment(l.get(), align == TextFormatAlign::Center  ? PANGO_ALIGN_CENTER
                                        : align == TextFormatAlign::Right ? PANGO_ALIGN_RIGHT
                                                                          : PANGO_ALIGN_LEFT);
    if (align == TextFormatAlign::Justify) pango_layout_set_justify(l.get(), TRUE);

    PangoAttrList* attrs = pango_attr_list_new();
    // Takes a range in UTF-16 units and sets it in bytes, end excluded. The list owns the
    // attribute after the insert, so nothing here frees it.
    auto add = [&](PangoAttribute* a, int b, int e) {
        a->start_index = guint(byteAt[std::size_t(b)]);
        a->end_index = guint(byteAt[std::size_t(e)]);
        pango_attr_list_insert(attrs, a);
    };
    double leading = def.leading.value_or(0);
    for (const auto& run : runs) {
        const TextFormat& f = run.format;
        // A run that reaches past the text has no byte offsets to look up, so it is left out.
        if (run.end > int(byteAt.size()) - 1) continue;
        add(pango_attr_family_new(family(*f.font).c_str()), run.begin, run.end);
        add(pango_attr_size_new_absolute(int(*f.size * PANGO_SCALE)), run.begin, run.end);
        if (*f.bold) add(pango_attr_weight_new(PANGO_WEIGHT_BOLD), run.begin, run.end);
        if (*f.italic) add(pango_attr_style_new(PANGO_STYLE_ITALIC), run.begin, run.end);
        if (*f.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), run.begin, run.end);
        if (*f.letterSpacing != 0)
            add(pango_attr_letter_spacing_new(int(*f.letterSpacing * PANGO_SCALE)), run.begin, run.end);
        // Full alpha goes in with the colour, so the top byte that comes out is the alpha after
        // the transform.
        uint32_t c = ct.apply(0xFF000000u | *f.color);
        // Widens 8 bits to 16 so that both ends of the range meet: 0 stays 0 and 255 becomes
        // 65535.
        auto ch16 = [](uint32_t v) { return guint16(v * 257); };
        add(pango_attr_foreground_new(ch16((c >> 16) & 0xFF), ch16((c >> 8) & 0xFF), ch16(c & 0xFF)), run.begin,
            run.end);
        if ((c >> 24) != 255) add(pango_attr_foreground_alpha_new(ch16(c >> 24)), run.begin, run.end);
        // The layout has one spacing for its lines, so the largest leading wins. With a default of
        // 2 and runs of 0 and 5 it is 5.
        leading = std::max(leading, *f.leading);
    }
    pango_layout_set_attributes(l.get(), attrs);
    pango_attr_list_unref(attrs);
    if (leading != 0) pango_layout_set_spacing(l.get(), int(leading * PANGO_SCALE));
    if (!field.wordWrap() && align != TextFormatAlign::Left) {
        // Aligning in the box needs its width, and pango breaks lines at any width it is given:
        // a field that does not wrap aligns in its box only when its longest line fits, so a box
        // sized for an earlier, shorter text never breaks the text. Without a width pango aligns
        // the lines against the longest, which starts at the left edge.
        int natural = 0;
        pango_layout_get_size(l.get(), &natural, nullptr);
        if (natural < box) pango_layout_set_width(l.get(), box);
    }
    return l;
}

TextLayoutMetrics PangoTextLayout::measure(const TextField& field) {
    const Laid& laid = laidOut(field, nullptr);
    PangoLayout* l = laid.layout.get();
    const std::vector<int>& byteAt = laid.byteAt;
    TextLayoutMetrics m;
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(l, &ink, &logical);
    PangoLayoutIter* it = pango_layout_get_iter(l);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle li, ll;
        pango_layout_iter_get_line_extents(it, &li, &ll);
        TextLineMetrics lm;
        lm.x = double(ll.x) / PANGO_SCALE;
        lm.width = double(ll.width) / PANGO_SCALE;
        lm.height = double(ll.height) / PANGO_SCALE;
        // Both values are measured from the top of the layout, so their difference is the distance
        // from the line's top to its baseline.
        lm.ascent = double(pango_layout_iter_get_baseline(it) - ll.y) / PANGO_SCALE;
        lm.descent = lm.height - lm.ascent;
        lm.beginIndex = utf16IndexOfByte(byteAt, line->start_index);
        lm.length = utf16IndexOfByte(byteAt, line->start_index + line->length) - lm.beginIndex;
        m.textWidth = std::max(m.textWidth, lm.width);
        m.lines.push_back(lm);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    m.textHeight = double(logical.height);
    if (laid.utf8.empty()) m.textWidth = 0;
    return m;
}

int PangoTextLayout::indexAtPoint(const TextField& field, double x, double y) {
    const Laid& laid = laidOut(field, nullptr);
    int index = 0, trailing = 0;
    // A false result means that the point is outside the text. Otherwise index is the character
    // under the point; which half of it was hit does not matter here.
    if (!pango_layout_xy_to_index(laid.layout.get(), int((x - TextField::kGutter) * PANGO_SCALE),
                                  int((y - TextField::kGutter) * PANGO_SCALE), &index, &trailing))
        return -1;
    return utf16IndexOfByte(laid.byteAt, index);
}

Rectangle PangoTextLayout::caretRect(const TextField& field, int index) {
    const Laid& laid = laidOut(field, nullptr);
    const std::vector<int>& byteAt = laid.byteAt;
    // The index may equal the text length, which puts the caret behind the last character;
    // anything further out is clamped.
    index = std::max(0, std::min(index, int(byteAt.size()) - 1));
    PangoRectangle strong, weak;
    // Where left-to-right and right-to-left text meet there are two positions; the caret takes the
    // strong one, for text in the layout's base direction.
    pango_layout_get_cursor_pos(laid.layout.get(), byteAt[std::size_t(index)], &strong, &weak);
    return {TextField::kGutter + double(strong.x) / PANGO_SCALE, TextField::kGutter + double(strong.y) / PANGO_SCALE, 0,
            double(strong.height) / PANGO_SCALE};
}

// Unlike indexAtPoint, this gives a position between characters. A point on the right half of the
// "a" in "ab" yields index 0 and trailing 1, so the result is 1.
int PangoTextLayout::caretIndexAt(const TextField& field, double x, double y) {
    const Laid& laid = laidOut(field, nullptr);
    int index = 0, trailing = 0;
    // Outside the text the nearest position still counts.
    pango_layout_xy_to_index(laid.layout.get(), int((x - TextField::kGutter) * PANGO_SCALE),
                             int((y - TextField::kGutter) * PANGO_SCALE), &index, &trailing);
    const char* text = pango_layout_get_text(laid.layout.get());
    const int size = int(std::strlen(text));
    // The trailing edge: after that many characters (graphemes count as pango counts them).
    for (int i = 0; i < trailing && index < size; ++i) index = int(g_utf8_next_char(text + index) - text);
    return utf16IndexOfByte(laid.byteAt, index);
}

}  // namespace kalvo::platform
