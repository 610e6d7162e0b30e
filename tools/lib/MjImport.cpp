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

bool Before(const MapPosition& a, const MapPosition& b) {
    return std::tie(a.z, a.y, a.x) < std::tie(b.z, b.y, b.x);
}

// Sorts the tiles (layer, row, column), drops repeats, renumbers the layers from 0 without gaps, moves the
// layout to the origin, optionally turns it a quarter clockwise, and trims it to a multiple of three.
ImportResult Finish(std::vector<MapPosition> tiles, int mapId, bool rotate) {
    ImportResult r;
    if (tiles.empty()) throw ToolError("the layout holds no tile");
    std::sort(tiles.begin(), tiles.end(), Before);
    const std::size_t given = tiles.size();
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    r.duplicates = static_cast<int>(given - tiles.size());
    // The cards left once trimmed to a multiple of three: one or two tiles would make a map without a card.
    const std::size_t kept = tiles.size() - tiles.size() % 3;
    if (kept == 0)
        throw ToolError("the layout holds " + std::to_string(tiles.size()) +
                        (tiles.size() == 1 ? " tile" : " tiles") + ", a level needs at least 3");
    if (kept > static_cast<std::size_t>(rules::kMaxMapCards))
        throw ToolError("the layout holds " + rules::CardLimitText(kept));

    std::map<int, int> layer;  // layer as given -> layer number without gaps
    for (const MapPosition& t : tiles) layer.emplace(t.z, 0);
    int next = 0;
    for (auto& [given, ours] : layer) ours = next++;
    if (next > kLayerCount)
        throw ToolError("the layout has " + std::to_string(next) + " layers, the board shows " +
                        std::to_string(kLayerCount));

    int minX = tiles[0].x, minY = tiles[0].y, maxX = minX, maxY = minY;
    for (const MapPosition& t : tiles) {
        minX = std::min(minX, t.x);
        minY = std::min(minY, t.y);
        maxX = std::max(maxX, t.x);
        maxY = std::max(maxY, t.y);
    }
    int spanX = maxX - minX, spanY = maxY - minY;
    for (MapPosition& t : tiles) {
        t = {t.x - minX, t.y - minY, layer[t.z], 0};
        // A quarter turn clockwise: the left column becomes the top row.
        if (rotate) t = {spanY - t.y, t.x, t.z, 0};
    }
    if (rotate) std::swap(spanX, spanY);
    r.width = spanX + 2;
    r.height = spanY + 2;
    if (r.width > kGrid.columns || r.height > kGrid.rows)
        throw ToolError("the layout is " + std::to_string(r.width) + " x " + std::to_string(r.height) +
                        " grid units, the board grid holds " + std::to_string(kGrid.columns) + " x " +
                        std::to_string(kGrid.rows));
    std::sort(tiles.begin(), tiles.end(), Before);

    // Trim from the top layer, the tiles nearest the middle first: the outline keeps its symmetry.
    while (tiles.size() % 3 != 0) {
        const int top = tiles.back().z;
        std::size_t pick = tiles.size();
        long best = -1;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i].z != top) continue;
            const long dx = 2L * tiles[i].x - spanX, dy = 2L * tiles[i].y - spanY;
            const long d = dx * dx + dy * dy;
            if (best < 0 || d <= best) {
                best = d;
                pick = i;
            }
        }
        r.trimmed.push_back(tiles[pick]);
        tiles.erase(tiles.begin() + static_cast<long>(pick));
    }

    r.map.MapId = mapId;
    r.map.ViewUnlockPercents.assign(100, 100);
    r.map.Positions = std::move(tiles);
    return r;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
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
    int line = 0;
};

std::vector<Tag> Tags(std::string_view text) {
    std::vector<Tag> tags;
    int line = 1;
    std::size_t i = 0;
    auto fail = [&](const std::string& what) -> ToolError {
        return ToolError("line " + std::to_string(line) + ": " + what);
    };
    auto advance = [&](std::size_t to) {
        line += static_cast<int>(
            std::count(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(to), '\n'));
        i = to;
    };
    // Comments, declarations and processing instructions are skipped whole.
    auto skipSpecial = [&]() {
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
            if (text.compare(p, 2, "/>") == 0) {
                tag.selfClosing = true;
                p += 2;
                break;
            }
            const std::size_t keyStart = p;
            while (p < text.size() && nameChar(text[p])) ++p;
            const std::string key(text.substr(keyStart, p - keyStart));
            skipSpace();
            if (key.empty() || p >= text.size() || text[p] != '=')
                throw fail("<" + tag.name + ">: attribute '" + key + "' without a value");
            ++p;
            skipSpace();
            if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
                throw fail("<" + tag.name + ">: the value of " + key + " is not quoted");
            const char quote = text[p++];
            const std::size_t close = text.find(quote, p);
            if (close == std::string_view::npos)
                throw fail("<" + tag.name + ">: unterminated value of " + key);
            tag.attributes[key] = std::string(text.substr(p, close - p));
            p = close + 1;
        }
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
    if (text.empty() || *end != '\0' || !std::isfinite(value) || std::abs(twice) > 100000 ||
        twice != std::floor(twice))
        throw ToolError(where + ": " + key + "=\"" + text + "\" is not a whole or half number");
    return static_cast<int>(twice);
}

int Layer(const Tag& tag) {
    const auto it = tag.attributes.find("z");
    return static_cast<int>(
        ParseInteger(it->second, "line " + std::to_string(tag.line) + ": <" + tag.name + "> z", 0, 1000));
}

}  // namespace import

}  // namespace

ImportResult ImportKde(std::string_view text, int mapId, bool rotate) {
    const std::vector<std::string> lines = import::Lines(text);
    std::size_t i = 0;
    while (i < lines.size() && lines[i].empty()) ++i;
    if (i == lines.size()) throw ToolError("empty layout file");
    const std::string& header = lines[i];
    const bool v11 = header == "kmahjongg-layout-v1.1";
    if (!v11 && header != "kmahjongg-layout-v1.0")
        throw ToolError("line " + std::to_string(i + 1) + ": expected kmahjongg-layout-v1.0 or -v1.1, got '" +
                        header + "'");
    int w = 32, h = 16, d = 0;
    std::vector<std::pair<int, std::string>> rows;  // line number, cells
    for (++i; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        if (line.empty() || line[0] == '#') continue;
        if (v11 && rows.empty() && (line[0] == 'w' || line[0] == 'h' || line[0] == 'd')) {
            const int value =
                static_cast<int>(ParseInteger(std::string_view(line).substr(1), where, 2, 4096));
            (line[0] == 'w' ? w : line[0] == 'h' ? h : d) = value;
            continue;
        }
        if (line.find_first_not_of(".1234") != std::string::npos)
            throw ToolError(where + ": unexpected character '" +
                            line.substr(line.find_first_not_of(".1234"), 1) + "' in a layer row");
        if (static_cast<int>(line.size()) != w)
            throw ToolError(where + ": a row of " + std::to_string(line.size()) + " cells, expected " +
                            std::to_string(w));
        rows.emplace_back(static_cast<int>(i + 1), line);
    }
    if (rows.empty()) throw ToolError("the layout holds no layer");
    if (rows.size() % h != 0)
        throw ToolError(std::to_string(rows.size()) + " rows do not make whole layers of " +
                        std::to_string(h));
    const int layers = static_cast<int>(rows.size()) / h;
    if (d && d != layers)
        throw ToolError("the header says " + std::to_string(d) + " layers, the rows give " +
                        std::to_string(layers));

    std::vector<MapPosition> tiles;
    for (int z = 0; z < layers; ++z) {
        auto cell = [&](int x, int y) { return rows[z * h + y].second[x]; };
        std::vector<std::vector<bool>> used(h, std::vector<bool>(w, false));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (cell(x, y) != '1') continue;
                const std::string where =
                    "line " + std::to_string(rows[z * h + y].first) + ", column " + std::to_string(x + 1);
                if (x + 1 >= w || y + 1 >= h || cell(x + 1, y) != '2' || cell(x, y + 1) != '4' ||
                    cell(x + 1, y + 1) != '3')
                    throw ToolError(where + ": a tile's 1 without its 2, 4 and 3 cells");
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) used[y + dy][x + dx] = true;
                tiles.push_back({x, y, z, 0});
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (cell(x, y) != '.' && !used[y][x])
                    throw ToolError("line " + std::to_string(rows[z * h + y].first) + ", column " +
                                    std::to_string(x + 1) + ": a '" + std::string(1, cell(x, y)) +
                                    "' that belongs to no tile");
    }
    return import::Finish(std::move(tiles), mapId, rotate);
}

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
    const std::vector<std::string> names = GnomeMapNames(text);
    auto list = [&] {
        std::string all;
        for (const std::string& n : names) all += (all.empty() ? "" : ", ") + ("'" + n + "'");
        return all;
    };
    if (names.empty()) throw ToolError("the file holds no <map>");
    if (name.empty() && names.size() > 1)
        throw ToolError("the file holds " + std::to_string(names.size()) + " maps (" + list() +
                        "); choose one with --map");
    const std::string wanted = name.empty() ? names.front() : name;
    if (std::find(names.begin(), names.end(), wanted) == names.end())
        throw ToolError("no map named '" + wanted + "' (the file holds " + list() + ")");

    std::vector<MapPosition> tiles;
    // More tiles than the board has places, repeats included, make no level: the gathering stops there
    // instead of filling memory with the blocks of a damaged file.
    constexpr std::size_t kMostTiles = static_cast<std::size_t>(kGrid.columns) * kGrid.rows * kLayerCount;
    const auto add = [&tiles](MapPosition p) {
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
                done = inMap;
                inMap = false;
            } else {
                const auto it = t.attributes.find("name");
                inMap = (it == t.attributes.end() ? "" : it->second) == wanted;
                layerZ = 0;
            }
            continue;
        }
        if (!inMap) continue;
        if (t.name == "layer") {
            // An empty <layer/> holds nothing and opens no layer.
            if (!t.selfClosing) layerZ = t.closing || !t.attributes.count("z") ? 0 : import::Layer(t);
            continue;
        }
        if (t.closing) continue;
        const int z = t.attributes.count("z") ? import::Layer(t) : layerZ;
        auto span = [&](const char* from, const char* to) {
            const int a = import::GridUnits(t, from), b = import::GridUnits(t, to);
            if (b < a || (b - a) % 2 != 0)
                throw ToolError("line " + std::to_string(t.line) + ": <" + t.name + "> " + from + ".." + to +
                                " is not a whole number of tiles");
            return std::pair{a, b};
        };
        if (t.name == "tile") {
            add({import::GridUnits(t, "x"), import::GridUnits(t, "y"), z, 0});
        } else if (t.name == "row") {
            const int y = import::GridUnits(t, "y");
            const auto [l, r] = span("left", "right");
            for (int x = l; x <= r; x += 2) add({x, y, z, 0});
        } else if (t.name == "column") {
            const int x = import::GridUnits(t, "x");
            const auto [top, bottom] = span("top", "bottom");
            for (int y = top; y <= bottom; y += 2) add({x, y, z, 0});
        } else if (t.name == "block") {
            const auto [l, r] = span("left", "right");
            const auto [top, bottom] = span("top", "bottom");
            for (int y = top; y <= bottom; y += 2)
                for (int x = l; x <= r; x += 2) add({x, y, z, 0});
        } else {
            throw ToolError("line " + std::to_string(t.line) + ": unknown element <" + t.name + "> in a map");
        }
    }
    return import::Finish(std::move(tiles), mapId, rotate);
}

}  // namespace content
