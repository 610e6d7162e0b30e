/*
 * Turns KMahjongg text layouts and GNOME Mahjongg XML layouts into level maps. Each importer
 * gathers its tiles as a place in grid units plus the source line, then hands them to one shared
 * finishing step with a function that words a place in that format's own terms. The finishing step
 * removes repeats, closes layer gaps, moves or turns the layout and trims it to whole triples. The
 * GNOME side reads the tags twice, first for the map names and then for the tiles of the chosen
 * map. Input that cannot be read is thrown as a ToolError; smaller slips in a KMahjongg file come
 * back as warnings.
 */
#include "lib/MjImport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "lib/MapFiles.h"

namespace content {

namespace {

namespace import {

// Finish depends on this order twice: equal places become neighbours, which is all std::unique can
// remove, and the last card of a sorted list lies on the top layer.
bool Before(const MapPosition& a, const MapPosition& b) {
    return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
}

// A tile as the file gives it: at its own place (grid units, the layer as numbered there), from this line.
struct Given {
    // Finish leaves this place as the file gave it and works on a copy, so messages can still
    // point into the file.
    MapPosition at;
    int line = 0;
};

// Names a tile in the terms of its file, so that a designer finds it there.
using Namer = std::string (*)(const Given&);

// Sorts the tiles (layer, row, column), drops repeats, renumbers the layers from 0 without gaps, moves the
// layout to the origin, optionally turns it a quarter clockwise, and trims it to a multiple of three.
ImportResult Finish(std::vector<Given> tiles, Namer name, int mapId, bool rotate) {
    ImportResult r;
    if (tiles.empty()) throw ToolError("the layout holds no tile");
    // Of the repeats of one place, the first the file gives is kept.
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const Given& a, const Given& b) { return Before(a.at, b.at); });
    // Counted before the erase so that the repeats can be reported: 10 tiles given and 8 left make
    // 2 duplicates.
    const std::size_t given = tiles.size();
    tiles.erase(
        std::unique(tiles.begin(), tiles.end(), [](const Given& a, const Given& b) { return a.at == b.at; }),
        tiles.end());
    r.duplicates = static_cast<int>(given - tiles.size());
    // The cards left once trimmed to a multiple of three: one or two tiles would make a map without a card.
    const std::size_t kept = tiles.size() - tiles.size() % 3;
    if (kept == 0)
        throw ToolError("the layout holds " + std::to_string(tiles.size()) +
                        (tiles.size() == 1 ? " tile" : " tiles") + ", a level needs at least 3");
    // The limit is held against the count after trimming, so a layout is not refused for the one
    // or two tiles it is about to lose.
    if (kept > static_cast<std::size_t>(rules::kMaxMapCards))
        throw ToolError("the layout holds " + rules::CardLimitText(kept));

    std::map<int, int> layer;  // layer as given -> layer number without gaps
    for (const Given& t : tiles) layer.emplace(t.at.z, 0);
    int next = 0;
    // std::map walks its keys in ascending order, so given layers 2, 5 and 9 become 0, 1 and 2 and
    // the stacking order stays.
    for (auto& [given, ours] : layer) ours = next++;
    if (next > kLayerCount)
        throw ToolError("the layout has " + std::to_string(next) + " layers, the board shows " +
                        std::to_string(kLayerCount));

    // tiles[0] exists because an empty list was refused at the top, so the bounds can start from a
    // real tile and negative coordinates need no special case.
    int minX = tiles[0].at.x, minY = tiles[0].at.y, maxX = minX, maxY = minY;
    for (const Given& t : tiles) {
        minX = std::min(minX, t.at.x);
        minY = std::min(minY, t.at.y);
        maxX = std::max(maxX, t.at.x);
        maxY = std::max(maxY, t.at.y);
    }
    int spanX = maxX - minX, spanY = maxY - minY;
    // The pointers lead into tiles, which must not grow, shrink or be reordered from here on.
    std::vector<std::pair<MapPosition, const Given*>> placed;  // each card and the tile it comes from
    placed.reserve(tiles.size());
    for (const Given& g : tiles) {
        // After the shift the smallest x and y are 0. Turning with a spanY of 4 then sends (0, 4)
        // to (0, 0) and (0, 0) to (4, 0).
        MapPosition t{g.at.x - minX, g.at.y - minY, layer[g.at.z], 0};
        // A quarter turn clockwise: the left column becomes the top row.
        if (rotate) t = {spanY - t.y, t.x, t.z, 0};
        placed.emplace_back(t, &g);
    }
    // From here the spans must describe the turned layout, because both the size check and the
    // middle used for trimming are taken from them.
    if (rotate) std::swap(spanX, spanY);
    // A span runs between the left or top edges of the outermost cards, and a card is 2 units
    // wide: edges from 0 to 12 make a width of 14.
    r.width = spanX + 2;
    r.height = spanY + 2;
    if (r.width > kGrid.columns || r.height > kGrid.rows)
        throw ToolError("the layout is " + std::to_string(r.width) + " x " + std::to_string(r.height) +
                        " grid units, the board grid holds " + std::to_string(kGrid.columns) + " x " +
                        std::to_string(kGrid.rows));
    // Turning changes rows into columns, so the earlier order no longer holds; the trimming below
    // needs the top layer at the end.
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return Before(a.first, b.first); });

    // Trim from the top layer, the tiles nearest the middle first: the outline keeps its symmetry.
    while (placed.size() % 3 != 0) {
        // Looked up anew in each round, since the first removal may empty the top layer and the
        // second then comes from the layer below.
        const int top = placed.back().first.z;
        std::size_t pick = placed.size();
        long best = -1;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const MapPosition& t = placed[i].first;
            if (t.z != top) continue;
            // Distances are taken at double scale so that the middle stays a whole number: with a
            // spanX of 6, x = 3 gives 0 and x = 2 gives -2.
            const long dx = 2L * t.x - spanX, dy = 2L * t.y - spanY;
            const long d = dx * dx + dy * dy;
            // The negative start value lets the first tile in. On equal distance the later tile
            // wins, the one further down and then further right.
            if (best < 0 || d <= best) {
                best = d;
                pick = i;
            }
        }
        // Named before the erase, and through the tile's original record, so the report gives the
        // place in the file and not the moved one.
        r.trimmed.push_back(name(*placed[pick].second));
        // Erasing from the middle keeps the rest sorted, so the last card is still on the top
        // layer and the map is written in layer, row, column order.
        placed.erase(placed.begin() + static_cast<long>(pick));
    }

    r.map.MapId = mapId;
    r.map.ViewUnlockPercents.assign(100, 100);
    r.map.Positions.reserve(placed.size());
    for (const auto& p : placed) r.map.Positions.push_back(p.first);
    return r;
}

// Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of the layout.
std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

// Splits the text at newlines and strips trailing blanks and carriage returns, so files with
// Windows line ends read the same and a row's length counts just its cells.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // With <= a text that ends in a newline yields one more, empty line, and an empty text yields
    // a single empty line. The index in the result plus 1 is therefore the line number in the
    // file.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// One tag of the GNOME file: <name a="v" ...>, </name> or <name ... />.
struct Tag {
    std::string name;
    std::map<std::string, std::string> attributes;
    bool closing = false;      // </name>
    bool selfClosing = false;  // <name ... />
    // The line on which the tag's '<' stands, even when its attributes run over several lines.
    int line = 0;
};

// Lists the tags in file order as a flat sequence. Text between tags is passed over, and whether
// opening and closing tags match is left to the caller.
std::vector<Tag> Tags(std::string_view text) {
    std::vector<Tag> tags;
    int line = 1;
    std::size_t i = 0;
    // Line moves only in advance, so a failure inside a tag names the line where that tag starts.
    auto fail = [&](const std::string& what) -> ToolError {
        return ToolError("line " + std::to_string(line) + ": " + what);
    };
    // The one place that moves i, so that line stays the line number of position i. The target
    // must not lie before i.
    auto advance = [&](std::size_t to) {
        line += static_cast<int>(
            std::count(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(to), '\n'));
        i = to;
    };
    // Comments, declarations and processing instructions are skipped whole.
    auto skipSpecial = [&]() {
        // The comment form has to be tried before the plain \"<!\", which it also starts with;
        // otherwise a '>' inside a comment would end it early.
        for (const auto& [start, end] :
             {std::pair{"<!--", "-->"}, std::pair{"<?", "?>"}, std::pair{"<!", ">"}}) {
            if (text.compare(i, std::string_view(start).size(), start) != 0) continue;
            const std::size_t close = text.find(end, i);
            if (close == std::string_view::npos) throw fail(std::string("unterminated ") + start);
            advance(close + std::string_view(end).size());
            return true;
        }
        return false;
    };
    for (std::size_t open; (open = text.find('<', i)) != std::string_view::npos;) {
        advance(open);
        if (skipSpecial()) continue;
        Tag tag;
        tag.line = line;
        // A cursor of its own reads ahead through the tag, while i stays at the '<' until the tag
        // is complete.
        std::size_t p = i + 1;
        auto skipSpace = [&] {
            while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
        };
        auto nameChar = [&](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        };
        if (p < text.size() && text[p] == '/') {
            tag.closing = true;
            ++p;
        }
        const std::size_t nameStart = p;
        while (p < text.size() && nameChar(text[p])) ++p;
        tag.name = std::string(text.substr(nameStart, p - nameStart));
        if (tag.name.empty()) throw fail("a '<' that starts no tag");
        while (true) {
            skipSpace();
            if (p >= text.size()) throw fail("unterminated <" + tag.name + ">");
            if (text[p] == '>') {
                ++p;
                break;
            }
            // At the last character compare sees less than two characters and reports a
            // difference, so a lone '/' at the end of the text falls through to the attribute
            // check and fails there.
            if (text.compare(p, 2, "/>") == 0) {
                tag.selfClosing = true;
                p += 2;
                break;
            }
            const std::size_t keyStart = p;
            while (p < text.size() && nameChar(text[p])) ++p;
            const std::string key(text.substr(keyStart, p - keyStart));
            skipSpace();
            // A character that cannot stand in a name leaves the key empty and is refused here, so
            // each round of the loop either moves p forward or throws.
            if (key.empty() || p >= text.size() || text[p] != '=')
                throw fail("<" + tag.name + ">: attribute '" + key + "' without a value");
            ++p;
            skipSpace();
            if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
                throw fail("<" + tag.name + ">: the value of " + key + " is not quoted");
            const char quote = text[p++];
            // Just the same quote mark ends the value, so a '>', a '/' or the other kind of quote
            // may stand inside it.
            const std::size_t close = text.find(quote, p);
            if (close == std::string_view::npos)
                throw fail("<" + tag.name + ">: unterminated value of " + key);
            // A repeated attribute keeps its last value. The text is stored as written, with
            // character references left undecoded.
            tag.attributes[key] = std::string(text.substr(p, close - p));
            p = close + 1;
        }
        // Moving over the whole tag counts the newlines inside it, which keeps the line of the
        // next tag right.
        advance(p);
        tags.push_back(std::move(tag));
    }
    return tags;
}

// A coordinate in tile units, halves allowed, as grid units (twice the value).
int GridUnits(const Tag& tag, const std::string& key) {
    const auto it = tag.attributes.find(key);
    const std::string where = "line " + std::to_string(tag.line) + ": <" + tag.name + ">";
    if (it == tag.attributes.end()) throw ToolError(where + " needs " + key);
    const std::string& text = it->second;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    const double twice = 2 * value;
    // Empty text needs its own test because strtod then stops at the terminator, just as after a
    // good number. Trailing characters, infinities and NaN are refused, and the size limit keeps
    // the cast within int. For example 2.5 doubles to 5 and passes, while 2.25 doubles to 4.5 and
    // does not.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || std::abs(twice) > 100000 ||
        twice != std::floor(twice))
        throw ToolError(where + ": " + key + "=\"" + text + "\" is not a whole or half number");
    return static_cast<int>(twice);
}

// Grid units as the tile units a GNOME file writes: 5 is "2.5".
std::string TileUnits(int grid) {
    // The sign is written separately because integer division loses it for -1: -1 / 2 is 0, and
    // the result has to read \"-0.5\".
    std::string text = grid < 0 ? "-" : "";
    text += std::to_string(std::abs(grid) / 2);
    if (grid % 2) text += ".5";
    return text;
}

// The tag must carry a z attribute, as the iterator is used without a check; both callers test for
// it first.
int Layer(const Tag& tag) {
    const auto it = tag.attributes.find("z");
    return static_cast<int>(
        ParseInteger(it->second, "line " + std::to_string(tag.line) + ": <" + tag.name + "> z", 0, 1000));
}

}  // namespace import

}  // namespace

// Looks at the start of the first non-blank text and ignores the version, so a header with another
// version also counts as this format and ImportKde refuses it with the header in the message.
bool IsKdeLayout(std::string_view text) {
    text = import::WithoutByteOrderMark(text);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text.substr(first).starts_with("kmahjongg-layout");
}

ImportResult ImportKde(std::string_view text, int mapId, bool rotate) {
    const std::vector<std::string> lines = import::Lines(import::WithoutByteOrderMark(text));
    std::size_t i = 0;
    while (i < lines.size() && lines[i].empty()) ++i;
    if (i == lines.size()) throw ToolError("empty layout file");
    const std::string& header = lines[i];
    const bool v11 = header == "kmahjongg-layout-v1.1";
    if (!v11 && header != "kmahjongg-layout-v1.0")
        throw ToolError("line " + std::to_string(i + 1) + ": expected kmahjongg-layout-v1.0 or -v1.1, got '" +
                        header + "'");
    // The size used when the header sets none. A d of 0 means that no layer count was given, so
    // there is nothing to compare the rows with.
    int w = 32, h = 16, d = 0;
    // Blank and comment lines are left out, so a row's index does not tell its line; the number is
    // kept for the messages.
    std::vector<std::pair<int, std::string>> rows;  // line number, cells
    for (++i; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        if (line.empty() || line[0] == '#') continue;
        // Size lines count just in version 1.1 and before the first row. Anywhere else such a line
        // reaches the character check below and is refused.
        if (v11 && rows.empty() && (line[0] == 'w' || line[0] == 'h' || line[0] == 'd')) {
            const int value =
                static_cast<int>(ParseInteger(std::string_view(line).substr(1), where, 2, 4096));
            (line[0] == 'w' ? w : line[0] == 'h' ? h : d) = value;
            continue;
        }
        if (line.find_first_not_of(".1234") != std::string::npos)
            throw ToolError(where + ": unexpected character '" +
                            line.substr(line.find_first_not_of(".1234"), 1) + "' in a layer row");
        // With each row exactly w cells long, the lookups below can index a row without checking
        // its length.
        if (static_cast<int>(line.size()) != w)
            throw ToolError(where + ": a row of " + std::to_string(line.size()) + " cells, expected " +
                            std::to_string(w));
        rows.emplace_back(static_cast<int>(i + 1), line);
    }
    if (rows.empty()) throw ToolError("the layout holds no layer");
    if (rows.size() % h != 0)
        throw ToolError(std::to_string(rows.size()) + " rows do not make whole layers of " +
                        std::to_string(h));
    // The rows of all layers follow one another, lowest layer first: with h = 16, 48 rows make 3
    // layers and 50 rows are refused above.
    const int layers = static_cast<int>(rows.size()) / h;
    if (d && d != layers)
        throw ToolError("the header says " + std::to_string(d) + " layers, the rows give " +
                        std::to_string(layers));

    // A tile is read from its 1, as the Mahjongg programs read it. A wrong digit elsewhere in its block is a
    // slip of the file's author (a few published layouts hold one) and only warned about; a block that runs
    // off the layer, holds a '.', or shares a cell with another tile of its layer cannot be read.
    // The cells of a tile's block after its 1, in reading order.
    constexpr struct {
        // Offsets from the 1. The digits run clockwise round the block, so the 4 lies below the 1
        // and the 3 lies diagonally from it.
        int dx, dy;
        char digit;
    } kBlock[] = {{1, 0, '2'}, {0, 1, '4'}, {1, 1, '3'}};
    std::vector<import::Given> tiles;
    std::vector<std::string> warnings;
    for (int z = 0; z < layers; ++z) {
        // Row y of layer z is z * h + y: with h = 16, row 5 of layer 2 is rows[37].
        auto cell = [&](int x, int y) { return rows[z * h + y].second[x]; };
        auto where = [&](int x, int y) {
            return "line " + std::to_string(rows[z * h + y].first) + ", column " + std::to_string(x + 1);
        };
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        // The tile covering each cell of the layer.
        std::vector<std::size_t> owner(static_cast<std::size_t>(w) * h, kNone);
        // Returns a reference, so the same call serves to read a cell's owner and to claim the
        // cell.
        auto ownerOf = [&](int x, int y) -> std::size_t& {
            return owner[static_cast<std::size_t>(y) * w + x];
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (cell(x, y) != '1') continue;
                // Checked before the block is read, since the cells to the right and below would
                // otherwise be looked up outside the layer.
                if (x + 1 >= w || y + 1 >= h)
                    throw ToolError(where(x, y) + ": a tile's 1 whose 2 x 2 block runs off the layer of " +
                                    std::to_string(w) + " x " + std::to_string(h) + " cells");
                const std::string self = "the tile whose 1 is at " + where(x, y);
                // The index this tile gets when it is pushed below, after its block has been
                // checked; nothing may be added to tiles in between.
                ownerOf(x, y) = tiles.size();
                for (const auto& [dx, dy, digit] : kBlock) {
                    const int cx = x + dx, cy = y + dy;
                    const char c = cell(cx, cy);
                    // Catches blocks that cross without covering a 1: a tile at column 4, row 0
                    // also claims column 4, row 1, where a tile starting at column 3, row 1 needs
                    // its 2.
                    if (const std::size_t other = ownerOf(cx, cy); other != kNone)
                        throw ToolError(where(cx, cy) + ": " + self + " overlaps the tile whose 1 is at " +
                                        where(tiles[other].at.x, tiles[other].at.y));
                    if (c == '1')
                        throw ToolError(where(cx, cy) + ": a tile's 1 inside " + self +
                                        ": the tiles overlap");
                    if (c == '.')
                        throw ToolError(where(cx, cy) + ": a '.' where " + self + " has its " + digit);
                    // Reached just for a wrong digit, as a 1 and a '.' were refused above. The
                    // cell is claimed all the same, so it does not count as a leftover below.
                    if (c != digit)
                        warnings.push_back(where(cx, cy) + ": a '" + c + "' where " + self + " has its " +
                                           digit + "; the tile is read from its 1");
                    ownerOf(cx, cy) = tiles.size();
                }
                // Cells can be used as grid units without scaling, because a tile takes 2 x 2 of
                // either.
                tiles.push_back({{x, y, z, 0}, rows[z * h + y].first});
            }
        // A 2, 3 or 4 that no block claimed points to a missing or misplaced 1, so it stops the
        // import instead of being dropped silently.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (cell(x, y) != '.' && ownerOf(x, y) == kNone)
                    throw ToolError(where(x, y) + ": a '" + std::string(1, cell(x, y)) +
                                    "' that belongs to no tile");
    }
    ImportResult r = import::Finish(
        std::move(tiles),
        [](const import::Given& t) {
            // The columns and layers are counted from 0 in the tile and from 1 in the message. The
            // function is passed as a plain pointer and so cannot capture anything; all it needs
            // must be in the tile.
            return "line " + std::to_string(t.line) + ", column " + std::to_string(t.at.x + 1) + " (layer " +
                   std::to_string(t.at.z + 1) + ")";
        },
        mapId, rotate);
    // Finish makes a fresh result, so the warnings are added afterwards; when it throws, they are
    // not reported.
    r.warnings = std::move(warnings);
    return r;
}

// A map without a name attribute still adds an entry, so the length of the list is the number of
// maps in the file.
std::vector<std::string> GnomeMapNames(std::string_view text) {
    std::vector<std::string> names;
    for (const import::Tag& t : import::Tags(text))
        if (t.name == "map" && !t.closing) {
            const auto it = t.attributes.find("name");
            names.push_back(it == t.attributes.end() ? "" : it->second);
        }
    return names;
}

ImportResult ImportGnome(std::string_view text, const std::string& name, int mapId, bool rotate) {
    // This first pass runs over the whole file, so a malformed tag in another map also stops the
    // import.
    const std::vector<std::string> names = GnomeMapNames(text);
    auto list = [&] {
        std::string all;
        for (const std::string& n : names) all += (all.empty() ? "" : ", ") + ("'" + n + "'");
        return all;
    };
    if (names.empty()) throw ToolError("the file holds no <map>");
    // Without a name the choice is clear just when the file holds a single map; otherwise the
    // message lists the names to choose from.
    if (name.empty() && names.size() > 1)
        throw ToolError("the file holds " + std::to_string(names.size()) + " maps (" + list() +
                        "); choose one with --map");
    const std::string wanted = name.empty() ? names.front() : name;
    if (std::find(names.begin(), names.end(), wanted) == names.end())
        throw ToolError("no map named '" + wanted + "' (the file holds " + list() + ")");

    std::vector<import::Given> tiles;
    // More tiles than the board has places, repeats included, make no level: the gathering stops there
    // instead of filling memory with the blocks of a damaged file.
    constexpr std::size_t kMostTiles = static_cast<std::size_t>(kGrid.columns) * kGrid.rows * kLayerCount;
    const auto add = [&tiles](import::Given p) {
        // Tiles are added one at a time, so testing for equality is enough. The limit is 128 * 128
        // * 8 = 131072, and the check comes before the push.
        if (tiles.size() == kMostTiles)
            throw ToolError("the layout gives more than " + std::to_string(kMostTiles) +
                            " tiles, the places of the board");
        tiles.push_back(p);
    };
    bool inMap = false, done = false;
    int layerZ = 0;
    for (const import::Tag& t : import::Tags(text)) {
        if (done) break;
        if (t.name == "map") {
            if (t.closing) {
                // Just the end of the wanted map finishes the search; the end of another map
                // leaves it running. When several maps share the name, the first one is used.
                done = inMap;
                inMap = false;
            } else {
                const auto it = t.attributes.find("name");
                // A missing name is read the same way as in GnomeMapNames, so a single map without
                // a name is found too.
                inMap = (it == t.attributes.end() ? "" : it->second) == wanted;
                layerZ = 0;
            }
            continue;
        }
        if (!inMap) continue;
        // The layer's z applies to the elements up to its closing tag, which sets it back to 0; a
        // layer without z also counts as 0.
        if (t.name == "layer") {
            // An empty <layer/> holds nothing and opens no layer.
            if (!t.selfClosing) layerZ = t.closing || !t.attributes.count("z") ? 0 : import::Layer(t);
            continue;
        }
        // The opening tag has already given the tiles, so a closing one such as </row> adds
        // nothing.
        if (t.closing) continue;
        // An element's own z takes precedence over that of the layer around it.
        const int z = t.attributes.count("z") ? import::Layer(t) : layerZ;
        // Both ends are tile places and belong to the run: 1 to 3 is 2..6 in grid units and gives
        // tiles at 2, 4 and 6. From 0 to 1.5 is 0..3, an odd distance that steps of 2 cannot meet,
        // so it is refused.
        auto span = [&](const char* from, const char* to) {
            const int a = import::GridUnits(t, from), b = import::GridUnits(t, to);
            if (b < a || (b - a) % 2 != 0)
                throw ToolError("line " + std::to_string(t.line) + ": <" + t.name + "> " + from + ".." + to +
                                " is not a whole number of tiles");
            return std::pair{a, b};
        };
        if (t.name == "tile") {
            add({{import::GridUnits(t, "x"), import::GridUnits(t, "y"), z, 0}, t.line});
        } else if (t.name == "row") {
            const int y = import::GridUnits(t, "y");
            const auto [l, r] = span("left", "right");
            for (int x = l; x <= r; x += 2) add({{x, y, z, 0}, t.line});
        } else if (t.name == "column") {
            const int x = import::GridUnits(t, "x");
            const auto [top, bottom] = span("top", "bottom");
            for (int y = top; y <= bottom; y += 2) add({{x, y, z, 0}, t.line});
        } else if (t.name == "block") {
            const auto [l, r] = span("left", "right");
            const auto [top, bottom] = span("top", "bottom");
            for (int y = top; y <= bottom; y += 2)
                for (int x = l; x <= r; x += 2) add({{x, y, z, 0}, t.line});
        } else {
            // Reached just inside the chosen map, since elements elsewhere are passed over above;
            // a shape that is not understood must not leave its tiles out unnoticed.
            throw ToolError("line " + std::to_string(t.line) + ": unknown element <" + t.name + "> in a map");
        }
    }
    return import::Finish(
        std::move(tiles),
        [](const import::Given& t) {
            // The coordinates go back to tile units, as the file writes them. A tile from a row,
            // column or block has no entry of its own there, so the line leads to the element that
            // produced it.
            return "x=\"" + import::TileUnits(t.at.x) + "\" y=\"" + import::TileUnits(t.at.y) + "\" z=\"" +
                   std::to_string(t.at.z) + "\" (line " + std::to_string(t.line) + ")";
        },
        mapId, rotate);
}

}  // namespace content
