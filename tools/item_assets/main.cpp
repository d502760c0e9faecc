// Writes the shipped item art into the resources folder: the board pictures of every item type and level
// and of every tool, the 3D model of every item level, the generator looks and their materials. The
// output is committed; run tools/generate-item-assets after changing a drawing or a model.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "tools/item_assets/Catalog.h"
#include "tools/item_assets/Models.h"
#include "tools/item_assets/Pictures.h"
#include "tools/item_assets/Raster.h"

namespace {

// The picture and the model of a level share this base name. The level is the zero-based one, not
// the number shown on the badge.
std::string ItemName(ResourceItemType type, int level) {
    return std::string(ToString(type)) + "_" + std::to_string(level);
}

// Every picture side by side on one sheet, a row per type, to look them over at once.
bool WriteSheet(const std::filesystem::path& file) {
    constexpr int Cell = pictures::PictureSize;
    int columns = 0;
    for (const auto& item : ItemCatalog) columns = std::max(columns, item.levels);
    // The extra row below the items holds the tools.
    int rows = static_cast<int>(ItemCatalog.size()) + 1;
    // A canvas is square, so the longer side decides: 5 columns and 9 rows give 9 * 128 = 1152
    // pixels each way, the rest staying transparent.
    raster::Canvas sheet(std::max(columns, rows) * Cell);
    for (std::size_t row = 0; row < ItemCatalog.size(); ++row)
        for (int level = 0; level < ItemCatalog[row].levels; ++level) {
            // Each picture is drawn on its own canvas in coordinates starting at zero, and Paste
            // then moves it to its cell.
            raster::Canvas picture(Cell);
            pictures::DrawItem(picture, ItemCatalog[row].type, level);
            sheet.Paste(picture, level * Cell, static_cast<int>(row) * Cell);
        }
    for (std::size_t i = 0; i < ToolCatalog.size(); ++i) {
        raster::Canvas picture(Cell);
        pictures::DrawTool(picture, ToolCatalog[i]);
        sheet.Paste(picture, static_cast<int>(i) * Cell, static_cast<int>(ItemCatalog.size()) * Cell);
    }
    return sheet.Save(file);
}

}  // namespace

// Folders come first, then items, tools, generators, materials and the optional sheet. A failed
// write does not stop the run; it only changes the exit code.
int main(int argc, char** argv) {
    std::string resources = MERGEISLE_RESOURCES_DIR;
    std::string sheet;
    CLI::App cli{"Writes the item pictures, item models and generator looks into the resources folder"};
    cli.add_option("--resources", resources, "The resources folder to write into")->capture_default_str();
    cli.add_option("--sheet", sheet, "Also write every picture on one PNG sheet, for review");
    // Returns from main on a bad option or on --help, before any folder or file is touched.
    CLI11_PARSE(cli, argc, argv);

    namespace fs = std::filesystem;
    const fs::path root(resources);
    // Existing folders are left as they are, so the tool can be run repeatedly; a folder that
    // cannot be created throws.
    for (const char* folder : {"Sprites/Items", "Sprites/Tools"}) fs::create_directories(root / folder);
    for (const auto& folder : {models::ItemModelFolder, models::GeneratorFolder, models::MaterialFolder})
        fs::create_directories(root / folder);

    int written = 0;
    bool ok = true;
    // Every write result passes through here. One failure keeps ok false for the rest of the run,
    // while written counts only successes.
    auto note = [&](bool success, const fs::path& file) {
        if (!success) std::cerr << "generate-item-assets: cannot write " << file.string() << "\n";
        ok = ok && success;
        written += success ? 1 : 0;
    };

    for (const auto& item : ItemCatalog) {
        for (int level = 0; level < item.levels; ++level) {
            std::string name = ItemName(item.type, level);
            // A fresh canvas for each picture, since drawing blends over whatever the canvas
            // already holds.
            raster::Canvas picture(pictures::PictureSize);
            pictures::DrawItem(picture, item.type, level);
            fs::path pictureFile = root / "Sprites/Items" / (name + ".png");
            note(picture.Save(pictureFile), pictureFile);
            fs::path modelFile = root / models::ItemModelFolder / (name + ".json");
            note(models::WriteTemplate(modelFile, name, models::ItemModel(item.type, level)), modelFile);
        }
    }
    for (ToolType tool : ToolCatalog) {
        raster::Canvas picture(pictures::PictureSize);
        pictures::DrawTool(picture, tool);
        fs::path file = root / "Sprites/Tools" / (std::string(ToString(tool)) + ".png");
        note(picture.Save(file), file);
    }
    for (ResourceGeneratorType kind : AllResourceGeneratorTypes) {
        // Undefined is a placeholder value in the list, so it gets no file.
        if (kind == ResourceGeneratorType::Undefined) continue;
        std::string name = std::string(ToString(kind));
        fs::path file = root / models::GeneratorFolder / (name + ".json");
        // The file carries the bare kind name, while the name handed to the template has "Visual"
        // added.
        note(models::WriteTemplate(file, name + "Visual", models::GeneratorModel(kind),
                                   {"ResourceGeneratorVisual"}),
             file);
    }
    for (const auto& material : models::Materials()) {
        // The material's name becomes its file name, so names must be unique or a later one
        // overwrites an earlier one.
        fs::path file = root / models::MaterialFolder / (material.name + ".material.json");
        note(models::WriteMaterial(file, material), file);
    }
    // The sheet path is used as given, not placed under root, and its parent folder is not created
    // here. Its result counts like any other file.
    if (!sheet.empty()) note(WriteSheet(sheet), sheet);

    std::cout << "generate-item-assets: wrote " << written << " files under " << root.string() << "\n";
    // The nonzero code lets a calling script notice that some file was not written.
    return ok ? 0 : 1;
}
