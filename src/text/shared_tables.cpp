/*
 * Defines the how-to-play, tutorial, continue-offer and skip-level texts as tables built at
 * compile time. The functions in shared_texts.cpp and GameManager::getSkipLevelText() read them
 * through text(), so a language without a row gets the English one. One table is derived from
 * another, which makes the order of definitions matter.
 */
#include "src/text/shared_tables.h"

namespace vt::text {

// Texts are kept exactly as the players see them, odd spacing and spelling included.
// clang-format off
extern constexpr TextTable kHowToPlayTitleText{
    {Language::English, "How to Play "},
    {Language::French, "Comment jouer"},
    {Language::Arabic, "كيف ألعب"},
    {Language::Dutch, "Hoe te spelen"},
    {Language::German, "Spielanleitung"},
    {Language::Italian, "Come giocare"},
    {Language::Japanese, "遊び方"},
    {Language::Polish, "Jak grać"},
    {Language::Portuguese, "Como jogar"},
    {Language::Russian, "Как играть"},
    {Language::Spanish, "Cómo jugar"},
    {Language::Turkish, "Nasıl oynanır"},
    {Language::Chinese, "怎么玩"},
    {Language::Vietnamese, "Cách chơi"},
};

// The tutorial tables have no other languages: every other device gets English.
extern constexpr TextTable kTutorialDragText{
    {Language::English, "Drag anywhere on screen.. "},
    {Language::Turkish, "Ekranda herhangi bir yere dokunun ve sürükleyin.."},
    {Language::Vietnamese, "Chạm và kéo bất cứ nơi nào trên màn hình.."},
};

// With French, find() returns nothing and text() yields "Shoot the Rope..", so adding a French row
// is enough to replace the English hint.
extern constexpr TextTable kTutorialShootText{
    {Language::English, "Shoot the Rope.."},
    {Language::Turkish, "Burada vur.."},
    {Language::Vietnamese, "Bắn vào đây.."},
};

// Holds no line breaks, so a long hint like this depends on its label for wrapping.
extern constexpr TextTable kTutorialPopUpText{
    {Language::English, "Dont shoot bottle! Shoot the Rope and cut it to make bottles fall down.."},
    {Language::Turkish, "Şişe ateş etmeyin! Halatı Vur ve Şişeleri Düşürmek İçin Kes."},
    {Language::Vietnamese, "Đừng bắn chai! Bắn dây và cắt nó để làm cho chai rơi xuống .."},
};

// The line breaks are part of the texts, and the space after each break indents the second line.
// The Arabic and Chinese entries have no break and form a single line.
extern constexpr TextTable kWatchToContinueText{
    {Language::English, "Watch video to\n continue Playing.."},
    {Language::French, "Regarder vidéo\n pour continuer à jouer .."},
    {Language::Arabic, " شاهد  الفيديولمواصلة اللعب"},
    {Language::Dutch, "Bekijk video\n om door te gaan met spelen .."},
    {Language::German, "Schau Video\n weiter spielen .."},
    {Language::Italian, "Guarda un video\n per continuare a giocare .."},
    {Language::Japanese, "ビデオを見る\n 遊び続けるために.."},
    {Language::Polish, "Obejrzyj wideo\n aby kontynuować grę.."},
    {Language::Portuguese, "Assista vídeo\n para continuar jogando.."},
    {Language::Russian, "Смотреть видео на\n продолжить играть .."},
    {Language::Spanish, "Ver video para\n sigue jugando .."},
    {Language::Turkish, "İçin Video İzle\n oynamaya devam et.."},
    {Language::Chinese, "观看视频 继续玩.."},
    {Language::Vietnamese, "Xem video để\n tiếp tục chơi.."},
};

// Arabic, Spanish and Chinese have no line break here; the other rows split into two lines.
extern constexpr TextTable kSkipLevelText{
    {Language::English, "Watch video to\n skip level"},
    {Language::French, "Regarder la vidéo pour\nSauter niveau"},
    {Language::Arabic, "شاهد الفيديو لتخطي المستوى"},
    {Language::Dutch, "Bekijk video naar\nsla level over"},
    {Language::German, "Sehen Sie sich das Video an\num die Ebene zu überspringen"},
    {Language::Italian, "Guarda il video \nper saltare il livello"},
    {Language::Japanese, "レベルをスキップするために\nビデオを見る"},
    {Language::Polish, "Obejrzyj wideo, \naby pominąć poziom"},
    {Language::Portuguese, "Assista ao vídeo \npara pular o nível"},
    {Language::Russian, "Смотреть видео,\nчтобы пропустить уровень"},
    {Language::Spanish, "Ver video para saltar de nivel"},
    {Language::Turkish, "Seviyeyi atlamak için\nvideoyu izleyin"},
    {Language::Chinese, "观看视频以跳过级别"},
    {Language::Vietnamese, "Xem video để \n bỏ qua cấp độ"},
};

// Must follow kSkipLevelText, whose value is needed at compile time. withEntry() works on a copy
// and clears the Vietnamese slot before filling it, since adding over a present entry would throw.
// Edits to other rows of kSkipLevelText carry over to this table; an edit to its Vietnamese row
// does not.
extern constexpr TextTable kSkipLevelLabelText =
    kSkipLevelText.withEntry(Language::Vietnamese, "Xem video để \n bỏ qua cấp độ hiện tại");
// clang-format on

}  // namespace vt::text
