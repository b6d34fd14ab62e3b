// Build-time generator of the compiled tables: reads one data/tables/<Class>.json and writes
// <Class>.h and <Class>.cpp with its rows as constants. Usage: tablegen <table.json> <output folder>
//
// Bad data stops the build with the file, row and column at fault, so a broken table never ships.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// A new type needs a name in Read and a case in TypeHint, Literal, FieldType and Default;
// ConstantType follows FieldType except for text.
enum class ColumnType { String, Int, Float, Bool };

// The name becomes a field name in the generated code as it stands, so Read must check it before
// it gets here.
struct Column {
    std::string name;
    ColumnType type;
};

// Read keeps each row of cells as long as columns and in the same order. Source depends on that,
// because it fills the generated struct by position.
struct Table {
    std::string className;
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> cells;  // C++ literals, per row and column
};

}  // namespace

// Turns one table file into a header and a source. Read does the checking and makes finished C++
// literals, so Header and Source only have to put text together.
class TableGen {
public:
    // Writes nothing until Read has accepted the whole file. The result is the process's exit
    // code: 0 when both files are up to date, whether or not they had to be written, and 1 after a
    // reported failure.
    static int Run(const fs::path& input, const fs::path& outFolder) {
        TableGen gen(input);
        std::optional<Table> table = gen.Read();
        if (!table) return 1;
        std::error_code error;
        // A folder that exists is no error here, and trouble comes back in the error code instead
        // of as an exception.
        fs::create_directories(outFolder, error);
        if (error) return gen.Fail("cannot create " + outFolder.string() + ": " + error.message());
        // The header goes first, and if it cannot be written the source is not tried.
        if (!WriteIfChanged(outFolder / (table->className + ".h"), Header(*table)) ||
            !WriteIfChanged(outFolder / (table->className + ".cpp"), Source(*table)))
            return gen.Fail("cannot write the generated files into " + outFolder.string());
        return 0;
    }

private:
    explicit TableGen(fs::path input) : input_(std::move(input)) {}

    // Returns 1 so that Run can report and give back the exit code in one statement.
    int Fail(const std::string& message) const {
        std::cerr << input_.string() << ": " << message << "\n";
        return 1;
    }

    // Reports as Fail does but returns the empty optional that Read's callers test for.
    std::optional<Table> Error(const std::string& message) const {
        Fail(message);
        return std::nullopt;
    }

    // Goes through class, columns and rows in that order, since a cell can only be judged once its
    // column's type is known. It returns at the first fault, so one run reports one fault.
    std::optional<Table> Read() const {
        std::ifstream file(input_, std::ios::binary);
        if (!file) return Error("cannot open the file");
        // The false turns parse exceptions off; malformed text then comes back as a discarded
        // value, which the next line catches.
        nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
        if (json.is_discarded()) return Error("not valid JSON");
        if (!json.is_object()) return Error("the document must be an object");

        Table table;
        const auto cls = json.find("class");
        if (cls == json.end() || !cls->is_string()) return Error("\"class\" must be a text");
        table.className = cls->get<std::string>();
        // The name is used both as a C++ class name and as the name of the two output files.
        if (!IsIdentifier(table.className)) return Error("\"class\" is not a usable C++ name");
        // The generated files tell the reader to edit data/tables/<class>.json, which would lead
        // nowhere if the names differed. For SoundTemplate.json the stem is SoundTemplate.
        if (input_.stem().string() != table.className)
            return Error("the file must be named after its class: " + table.className + ".json");

        const auto columns = json.find("columns");
        // An empty list is refused here, so the check of the first column below can read
        // columns[0].
        if (columns == json.end() || !columns->is_array() || columns->empty())
            return Error("\"columns\" must be a non-empty list");
        // Two columns of one name would declare the same field twice, and the generated class
        // would not compile.
        std::set<std::string> names;
        for (size_t i = 0; i < columns->size(); ++i) {
            const auto& column = (*columns)[i];
            // Columns and rows are numbered from 0 in the messages.
            const std::string where = "column " + std::to_string(i);
            if (!column.is_object() || !column.contains("name") || !column["name"].is_string() ||
                !column.contains("type") || !column["type"].is_string())
                return Error(where + " needs a text \"name\" and \"type\"");
            // String is only a starting value: the chain below sets the type or returns with an
            // error.
            Column parsed{column["name"].get<std::string>(), ColumnType::String};
            const std::string type = column["type"].get<std::string>();
            if (type == "string")
                parsed.type = ColumnType::String;
            else if (type == "int")
                parsed.type = ColumnType::Int;
            else if (type == "float")
                parsed.type = ColumnType::Float;
            else if (type == "bool")
                parsed.type = ColumnType::Bool;
            else
                return Error(where + ": unknown type \"" + type + "\"");
            // A column name becomes a member beside those inherited from the table base, so on top
            // of its shape it must not be a keyword or a name in use there.
            if (!IsIdentifier(parsed.name) || IsReserved(parsed.name))
                return Error(where + ": \"" + parsed.name + "\" is not a usable field name");
            if (!names.insert(parsed.name).second) return Error(where + ": \"" + parsed.name + "\" repeats");
            table.columns.push_back(parsed);
        }
        // The duplicate check on rows reads the first cell as a text, which this rule makes
        // possible.
        if (table.columns[0].name != "key" || table.columns[0].type != ColumnType::String)
            return Error("the first column must be the text column \"key\"");

        const auto rows = json.find("rows");
        if (rows == json.end() || !rows->is_array()) return Error("\"rows\" must be a list");
        std::set<std::string> keys;
        for (size_t r = 0; r < rows->size(); ++r) {
            const auto& row = (*rows)[r];
            const std::string where = "row " + std::to_string(r);
            // A row that is too short is refused, not filled up with defaults. The array test
            // comes first, as size() of another kind of value would say nothing about cells.
            if (!row.is_array() || row.size() != table.columns.size())
                return Error(where + " must list " + std::to_string(table.columns.size()) + " values");
            std::vector<std::string> cells;
            for (size_t c = 0; c < row.size(); ++c) {
                // An empty result means that the value does not fit the column; the message then
                // says what would.
                std::optional<std::string> cell = Literal(table.columns[c].type, row[c]);
                if (!cell)
                    return Error(where + ", column " + table.columns[c].name + ": " +
                                 TypeHint(table.columns[c].type));
                cells.push_back(*cell);
            }
            // Literal has accepted the first cell as a text by now, so get cannot throw. The raw
            // texts are compared, not the C++ literals made from them.
            if (!keys.insert(row[0].get<std::string>()).second)
                return Error(where + ": key \"" + row[0].get<std::string>() + "\" repeats");
            table.cells.push_back(std::move(cells));
        }
        return table;
    }

    // The wording describes what Literal accepts, so the two must change together.
    static std::string TypeHint(ColumnType type) {
        switch (type) {
            case ColumnType::String:
                return "expected a text";
            case ColumnType::Int:
                return "expected a whole number in signed 32-bit range";
            case ColumnType::Float:
                return "expected a number in 32-bit float range";
            case ColumnType::Bool:
                return "expected true or false";
        }
        return "bad value";
    }

    // Makes the C++ source text of one cell, or nothing when the value does not fit. Values are
    // not converted between kinds: the text "5" and the number 5.0 are refused for an int column,
    // and 1 is refused for a bool column.
    static std::optional<std::string> Literal(ColumnType type, const nlohmann::json& value) {
        switch (type) {
            case ColumnType::String:
                if (!value.is_string()) return std::nullopt;
                return TextLiteral(value.get<std::string>());
            case ColumnType::Int: {
                if (!value.is_number_integer()) return std::nullopt;
                // The JSON library stores whole numbers without a minus sign as unsigned. They are
                // tested in that form because 18446744073709551615 read as a signed 64-bit number
                // would turn into -1 and pass.
                if (value.is_number_unsigned()) {
                    const auto number = value.get<std::uint64_t>();
                    // 2147483647 is the last value let through.
                    if (number > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
                    return std::to_string(number);
                }
                const auto number = value.get<std::int64_t>();
                if (number < std::numeric_limits<std::int32_t>::min() ||
                    number > std::numeric_limits<std::int32_t>::max())
                    return std::nullopt;
                // The lowest value has no literal of its own type.
                if (number == std::numeric_limits<std::int32_t>::min()) return "(-2147483647 - 1)";
                return std::to_string(number);
            }
            case ColumnType::Float: {
                // Whole numbers are welcome too: 3 in the data file becomes 3.0f.
                if (!value.is_number()) return std::nullopt;
                const double number = value.get<double>();
                // The largest float is about 3.4e38, so 1e39 is refused although a double can hold
                // it.
                if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
                    return std::nullopt;
                // The shortest text of the double reads back as the data file's decimal, so the
                // compiler picks the float nearest to that decimal, not to the double.
                std::string text = nlohmann::json(number).dump();
                // The f suffix needs a point or an exponent before it: 3.0f and 1e+30f are C++
                // literals, 3f is not.
                if (text.find_first_of(".eE") == std::string::npos) text += ".0";
                return text + "f";
            }
            case ColumnType::Bool:
                if (!value.is_boolean()) return std::nullopt;
                return value.get<bool>() ? "true" : "false";
        }
        return std::nullopt;
    }

    // Printable ASCII as is; every other byte as a three-digit octal escape, which cannot run into
    // the character after it the way a hex escape can.
    static std::string TextLiteral(const std::string& text) {
        std::string out = "\"";
        // The loop variable is unsigned so that bytes from 0x80 up stay positive. As negative
        // numbers they would print as long octal values instead of three digits. The UTF-8 bytes
        // C3 A9 become \303\251.
        for (unsigned char c : text) {
            // These two would end the literal or start an escape, so each gets a backslash in
            // front.
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c >= 0x20 && c < 0x7f) {
                out += char(c);
            } else {
                // Room for the backslash, three digits and the closing zero. A byte is at most
                // 255, which is \377, so three digits are enough.
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\%03o", c);
                out += escape;
            }
        }
        // The sv suffix takes the length from the literal itself, so a zero byte, written \000,
        // does not cut the text short. Source writes the using line that the suffix needs.
        return out + "\"sv";
    }

    // The whole name must fit the pattern. Names that begin with two underscores, or with one and
    // a capital, are refused as well, because C++ reserves them: _row passes, _Row and __row do
    // not.
    static bool IsIdentifier(const std::string& name) {
        static const std::regex pattern("[A-Za-z_][A-Za-z0-9_]*");
        return std::regex_match(name, pattern) && name.rfind("__", 0) != 0 &&
               !(name.size() > 1 && name[0] == '_' && std::isupper(static_cast<unsigned char>(name[1])));
    }

    // C++ keywords and the names the table base already uses.
    static bool IsReserved(const std::string& name) {
        // The entries from Dic on are not keywords. Header itself writes TableName, AddRows and
        // Map into each generated class, where a field of the same name would clash. A name added
        // to the table base belongs in this list too.
        static const std::set<std::string> reserved = {"alignas",       "alignof",     "and",
                                                       "and_eq",        "asm",         "auto",
                                                       "bitand",        "bitor",       "bool",
                                                       "break",         "case",        "catch",
                                                       "char",          "char8_t",     "char16_t",
                                                       "char32_t",      "class",       "compl",
                                                       "concept",       "const",       "consteval",
                                                       "constexpr",     "constinit",   "const_cast",
                                                       "continue",      "co_await",    "co_return",
                                                       "co_yield",      "decltype",    "default",
                                                       "delete",        "do",          "double",
                                                       "dynamic_cast",  "else",        "enum",
                                                       "explicit",      "export",      "extern",
                                                       "false",         "float",       "for",
                                                       "friend",        "goto",        "if",
                                                       "inline",        "int",         "long",
                                                       "mutable",       "namespace",   "new",
                                                       "noexcept",      "not",         "not_eq",
                                                       "nullptr",       "operator",    "or",
                                                       "or_eq",         "private",     "protected",
                                                       "public",        "register",    "reinterpret_cast",
                                                       "requires",      "return",      "short",
                                                       "signed",        "sizeof",      "static",
                                                       "static_assert", "static_cast", "struct",
                                                       "switch",        "template",    "this",
                                                       "thread_local",  "throw",       "true",
                                                       "try",           "typedef",     "typeid",
                                                       "typename",      "union",       "unsigned",
                                                       "using",         "virtual",     "void",
                                                       "volatile",      "wchar_t",     "while",
                                                       "xor",           "xor_eq",      "Dic",
                                                       "Tem",           "Lis",         "Map",
                                                       "AddRow",        "AddRows",     "TableName",
                                                       "TemplateTable"};
        return reserved.count(name) > 0;
    }

    // Types of the fields in the generated class, where a row owns its text.
    static const char* FieldType(ColumnType type) {
        switch (type) {
            case ColumnType::String:
                return "std::string";
            case ColumnType::Int:
                return "std::int32_t";
            case ColumnType::Float:
                return "float";
            case ColumnType::Bool:
                return "bool";
        }
        return "";
    }

    // The constant rows hold views instead of strings, so the array can be constexpr with texts of
    // any length. AddRows copies them into the strings of the real rows.
    static const char* ConstantType(ColumnType type) {
        return type == ColumnType::String ? "std::string_view" : FieldType(type);
    }

    // Numbers and flags would hold no defined value in a newly declared row, so they get an
    // initializer. A std::string starts empty by itself and needs none.
    static const char* Default(ColumnType type) {
        switch (type) {
            case ColumnType::String:
                return "";
            case ColumnType::Int:
                return " = 0";
            case ColumnType::Float:
                return " = 0.0f";
            case ColumnType::Bool:
                return " = false";
        }
        return "";
    }

    // The generated class passes itself to its base as the template argument. Its AddRows is
    // private, and the friend line lets the base call it all the same.
    static std::string Header(const Table& table) {
        const std::string& name = table.className;
        std::ostringstream out;
        out << "#pragma once\n"
            << "// Generated by tablegen from data/tables/" << name
            << ".json; edit that file, not this one.\n"
            << "#include <cstdint>\n#include <string>\n\n#include \"data/tables/TemplateTable.h\"\n\n"
            << "class " << name << " : public TemplateTable<" << name << "> {\npublic:\n"
            << "    static constexpr const char* TableName() { return \"" << name << "\"; }\n\n";
        // An int column named count becomes the line "std::int32_t count = 0;".
        for (const Column& column : table.columns)
            out << "    " << FieldType(column.type) << " " << column.name << Default(column.type) << ";\n";
        out << "\nprivate:\n    friend class TemplateTable<" << name << ">;\n"
            << "    static void AddRows(Map& map);\n};\n";
        return out.str();
    }

    // Writes the rows as a constexpr array of a plain struct and an AddRows that copies them one
    // by one into objects of the table class.
    static std::string Source(const Table& table) {
        const std::string& name = table.className;
        std::ostringstream out;
        // The struct and the array go into an unnamed namespace, so each generated source can call
        // its array kRows without a clash at link time.
        out << "// Generated by tablegen from data/tables/" << name
            << ".json; edit that file, not this one.\n"
            << "#include \"data/tables/" << name << ".h\"\n\n#include <string_view>\n#include <utility>\n\n"
            << "namespace {\n\nusing namespace std::string_view_literals;\n\nstruct " << name << "Data {\n";
        // The order of the fields must be the order of the columns, because the braces in kRows
        // fill them by position.
        for (const Column& column : table.columns)
            out << "    " << ConstantType(column.type) << " " << column.name << ";\n";
        out << "};\n\n";
        // C++ has no arrays of length 0, so a table without rows gets no kRows and an AddRows with
        // an empty body. The parameter is left without a name because nothing uses it.
        if (table.cells.empty()) {
            out << "}  // namespace\n\nvoid " << name << "::AddRows(Map&) {}\n";
            return out.str();
        }
        out << "constexpr " << name << "Data kRows[] = {\n";
        for (const auto& row : table.cells) {
            out << "    {";
            // The cells are finished literals: a key a and the number 5 come out as {"a"sv, 5}.
            for (size_t c = 0; c < row.size(); ++c) out << (c ? ", " : "") << row[c];
            out << "},\n";
        }
        out << "};\n\n}  // namespace\n\n"
            << "void " << name << "::AddRows(Map& map) {\n"
            << "    for (const " << name << "Data& data : kRows) {\n"
            << "        " << name << " row;\n";
        // Struct and class use the same field names, so the copy goes by name, and assign turns a
        // view into the row's own string.
        for (const Column& column : table.columns) {
            if (column.type == ColumnType::String)
                out << "        row." << column.name << ".assign(data." << column.name << ");\n";
            else
                out << "        row." << column.name << " = data." << column.name << ";\n";
        }
        // The generated loop declares a new row each time round, so the one moved from is not used
        // again.
        out << "        AddRow(map, std::move(row));\n    }\n}\n";
        return out.str();
    }

    // Leaves an unchanged file alone, so the build does not recompile what did not change.
    static bool WriteIfChanged(const fs::path& path, const std::string& text) {
        {
            // The inner block closes the file before the rename below, since some systems refuse
            // to replace a file that is open. A file that does not exist yet simply falls through
            // to the writing.
            std::ifstream existing(path, std::ios::binary);
            if (existing) {
                std::ostringstream current;
                current << existing.rdbuf();
                // Compares byte for byte, which is why both streams are binary: translated line
                // ends could make equal files look different.
                if (current.str() == text) return true;
            }
        }
        // The new text goes to a file beside the target first, so a write that fails halfway
        // leaves the old file whole. In the same folder the rename stays within one file system.
        const fs::path temp = path.string() + ".tmp";
        {
            std::ofstream file(temp, std::ios::binary | std::ios::trunc);
            if (!file) return false;
            file << text;
            // Forces the buffered text out while a failure, such as a full disk, can still be
            // seen; the destructor would swallow it.
            if (!file.flush()) return false;
        }
        std::error_code error;
        // Takes the place of an existing target, and failure comes back in the error code.
        fs::rename(temp, path, error);
        return !error;
    }

    // Kept as given on the command line, both to open the file and to begin each message.
    fs::path input_;
};

// Exit codes: 0 when the files are up to date, 1 for bad data or a failed write, 2 for a wrong
// call.
int main(int argc, char** argv) {
    // The program's own name counts as one, so 3 means exactly two arguments.
    if (argc != 3) {
        std::cerr << "usage: tablegen <table.json> <output folder>\n";
        return 2;
    }
    try {
        return TableGen::Run(argv[1], argv[2]);
    } catch (const std::exception& error) {
        // nlohmann throws on odd documents (a non-text key read as text); report it like bad data.
        std::cerr << argv[1] << ": " << error.what() << "\n";
        // The same code as for faults that Fail reports, so the build stops either way.
        return 1;
    }
}
