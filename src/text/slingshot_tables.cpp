/*
 * Defines the texts of the slingshot round: level won or lost, the extra-ball offer, the three
 * world endings and the water warnings. The functions in slingshot_texts.cpp choose a table by
 * level and then a row by language. They read the tables in two ways: the water warnings through
 * find(), which can return nothing, and the rest through text(), which falls back to English. Line
 * breaks, indents and arrows are part of the strings, so editing them changes the layout on
 * screen.
 */
#include "src/text/slingshot_tables.h"

namespace vt::text {

// Texts are kept exactly as the players see them, odd spacing and spelling included.
// clang-format off
extern constexpr TextTable kLevelClearedText{
    {Language::English, "Level Cleared"},
    {Language::French, "Niveau effacé"},
    {Language::Arabic, "نجاح المستوى"},
    {Language::Dutch, "Niveau gewist"},
    {Language::German, "Level abgeschlossen"},
    {Language::Italian, "Livello finito"},
    {Language::Japanese, "レベルクリア"},
    {Language::Polish, "Poziom wyczyszczone"},
    {Language::Portuguese, "Nível concluído"},
    {Language::Russian, "Уровень очищен"},
    {Language::Spanish, "Nivel completado"},
    {Language::Turkish, "Seviye tamamlandı"},
    {Language::Chinese, "等级完成"},
    {Language::Vietnamese, "Thắng lợi"},
};

// Lists the same fourteen languages as kLevelClearedText. Keep the two in step: a language with a
// row in only one of them would show its own wording for one outcome and English for the other.
extern constexpr TextTable kLevelFailedText{
    {Language::English, "Level Failed"},
    {Language::French, "Niveau échoué"},
    {Language::Arabic, "فشل المستوى"},
    {Language::Dutch, "Level niet gehaald"},
    {Language::German, "Level gescheitert"},
    {Language::Italian, "Livello fallito"},
    {Language::Japanese, "レベルに失敗しました"},
    {Language::Polish, "Poziom nieudany"},
    {Language::Portuguese, "Nível falhado"},
    {Language::Russian, "Уровень провален"},
    {Language::Spanish, "Nivel fracasado"},
    {Language::Turkish, "Seviye geçilemedi"},
    {Language::Chinese, "级别失败"},
    {Language::Vietnamese, "Cấp thất bại"},
};

// A single line in every language, unlike the world endings below. The space before the question
// mark differs from row to row and belongs to the text, so code that compares or measures these
// strings must take each row as it stands.
extern constexpr TextTable kRewardText{
    {Language::English, "Need Extra Ball ?"},
    {Language::French, "Besoin d'une boule supplémentaire?"},
    {Language::Arabic, "تحتاج الكرة اضافية؟"},
    {Language::Dutch, "Extra bal nodig ?"},
    {Language::German, "Brauchen Sie Extraball ?"},
    {Language::Italian, "Hai bisogno di una palla extra ?"},
    {Language::Japanese, "余分なボールが必要ですか？"},
    {Language::Polish, "Potrzebujesz dodatkowej piłki ?"},
    {Language::Portuguese, "Precisa de bola extra ?"},
    {Language::Russian, "Нужен лишний бал ?"},
    {Language::Spanish, "Necesitas bola extra ?"},
    {Language::Turkish, "Ekstra Top Gerekir ?"},
    {Language::Chinese, "需要额外的球吗 ？"},
    {Language::Vietnamese, "Cần thêm bóng?"},
};

// Shown in place of the level-cleared text when level 150 is won. Every row has exactly two line
// breaks, so the message takes three lines in any listed language; keep that count when rewording,
// or the text block changes height. Breaks are placed by hand for line length, not by sentence:
// the Japanese row breaks inside a word. Spaces next to a break are kept as well and can shift a
// line sideways, depending on the label's alignment.
extern constexpr TextTable kForestWorldCompletedText{
    {Language::English, "Congratulations! \n You have cleared \n all Forest world Levels."},
    {Language::French, "Toutes nos félicitations!\n Tous les niveaux de \n Forest World ont terminé."},
    {Language::Arabic, "تهانينا!\n جميع المستويات \n تطهيرها في عالم الغابات"},
    {Language::Dutch, "Hartelijk gefeliciteerd!\n Je hebt alle levels in\n de Forest World gewist."},
    {Language::German, "Herzliche Glückwünsche! \n Du hast alle Wald \n World Levels beendet."},
    {Language::Italian, "Complimenti!\n Hai finito tutti i \n livelli del mondo della foresta."},
    {Language::Japanese, "おめでとう！\n フォレストワールドのす \n べてのレベルがクリアされました。"},
    {Language::Polish, "Gratulacje! \n Ukończyłeś wszystkie \n poziomy Leśnego świata."},
    {Language::Portuguese, "Parabéns! \n Todos os níveis do \n Forest World terminaram."},
    {Language::Russian, "Поздравления! \n Вы очистили все \n уровни лесного мира."},
    {Language::Spanish, "¡Felicitaciones! \n Has despejado todos los \n Niveles del mundo forestal."},
    {Language::Turkish, "Tebrik ederiz!\n Tüm orman \n seviyeleri bitti."},
    {Language::Chinese, "恭喜！\n所有森林\n水平都完成了"},
    {Language::Vietnamese, "Xin chúc mừng! \n Bạn đã thắng lợi \n tất cả các cấp độ thế giới rừng."},
};

// Shown when level 224 is won. Like the forest table it keeps three lines in every row, but the
// breaks fall elsewhere: English ends its second line after "all" here and before it there. So
// copying a row from the forest table and swapping the world's name does not reproduce the layout
// used here.
extern constexpr TextTable kDesertWorldCompletedText{
    {Language::English, "Congratulations! \n You have cleared all \n Desert world Levels."},
    {Language::French, "Toutes nos félicitations! \n Tous les niveaux \n du désert ont terminé."},
    {Language::Arabic, "تهانينا! \nجميع المستويات تطهيرها\n في عالم الصحراء."},
    {Language::Dutch, "Hartelijk gefeliciteerd! \n Je hebt alle niveaus van \n de woestijnwereld gewist."},
    {Language::German, "Herzliche Glückwünsche! \n Du hast alle Wüste \n World Levels beendet."},
    {Language::Italian, "Complimenti! \n Hai finito tutti i \n livelli del mondo della Deserto."},
    {Language::Japanese, "おめでとう！\n 砂漠の世界 \n のすべてのレベルがクリアされました。"},
    {Language::Polish, "Gratulacje! \n Ukończyłeś wszystkie \n poziomy pustynnego świata."},
    {Language::Portuguese, "Parabéns! \n Todos os níveis do \n Desert World terminaram."},
    {Language::Russian, "Поздравления! \n Вы очистили все \n уровни мира пустыни."},
    {Language::Spanish, "¡Felicitaciones! \n Has despejado todos los niveles \n del mundo del desierto."},
    {Language::Turkish, "Tebrik ederiz! \nBütün çöl \n seviyeleri bitti."},
    {Language::Chinese, "恭喜！\n所有沙漠\n级别完成。"},
    {Language::Vietnamese, "Xin chúc mừng! \n Bạn đã thắng lợi tất cả \n Cấp độ thế giới sa mạc."},
};

// Shown when level 36 is won, again with two breaks in every row. The greeting does not always
// have the first line to itself: the Japanese row starts its sentence right after it, so code must
// not take the text before the first break to be the greeting alone.
extern constexpr TextTable kSnowWorldCompletedText{
    {Language::English, "Congratulations!\n You have cleared\n all Snow world Levels."},
    {Language::French, "Toutes nos félicitations! \n Tous les niveaux \n Snow World ont terminé."},
    {Language::Arabic, " تهانينا! \n جميع المستويات تطهيرها \n في سنو وورلد."},
    {Language::Dutch, "Hartelijk gefeliciteerd! \n Je hebt alle niveaus van \n de sneeuwwereld gewist."},
    {Language::German, "Herzliche Glückwünsche! \n Du hast alle Snow \n World Levels beendet."},
    {Language::Italian, "Complimenti! \n Hai finito tutti i \n livelli del mondo della La neve."},
    {Language::Japanese, "おめでとう！すべて \n のレベルのスノーワールド \n がクリアされました。"},
    {Language::Polish, "Gratulacje! \n Ukończyłeś wszystkie \n poziomy śnieżne świata."},
    {Language::Portuguese, "Parabéns! \n Todos os níveis do \n Snow World terminaram."},
    {Language::Russian, "Поздравления! \n Вы очистили все \n уровни мира Снега."},
    {Language::Spanish, "¡Felicitaciones! \n Has despejado todos los Niveles \n del Mundo de Nieve."},
    {Language::Turkish, "Tebrik ederiz! \n Bütün kar \n seviyeleri bitti."},
    {Language::Chinese, "恭喜！\n所有级别的\n雪都已完成。"},
    {Language::Vietnamese, "Xin chúc mừng! \n N Bạn đã thắng lợi tất cả các \n cấp độ thế giới tuyết."},
};

// The arrows are drawn with characters and placed with leading spaces, so they point at a spot in
// the scene only while font, size and alignment stay the same. Every row has three lines. Where
// the sentence fits on one line, two rows of arrows follow, the second indented one space more;
// French, German and Italian need two lines for the sentence and keep one row of arrows. A longer
// translation should give up an arrow row in the same way. Adding a language here makes
// waterWarningText() replace the scene's text for it on levels 25 and 28.
extern constexpr TextTable kWaterWarningText{
    {Language::English, "Bottles should not fall in water\n                    ↓↓↓\n                     ↓↓"},
    {Language::French, "Les bouteilles ne devraient pas\n          tomber dans l'eau\n                    ↓↓↓"},
    {Language::Arabic, "يجب ألا تقع الزجاجات في الماء\n                    ↓↓↓\n                     ↓↓"},
    {Language::Dutch, "Flessen mogen niet in water vallen\n                    ↓↓↓\n                     ↓↓"},
    {Language::German, "Flaschen sollten nichtins Wasser\n                   fallen\n                    ↓↓↓"},
    {Language::Italian, "Le bottiglie non dovrebbero cadere\n                   in acqua\n                    ↓↓↓"},
    {Language::Japanese, "ボトルは水に落ちてはいけません\n                    ↓↓↓\n                     ↓↓"},
    {Language::Polish, "Butelki nie powinny spaść do wody\n                    ↓↓↓\n                     ↓↓"},
    {Language::Portuguese, "Garrafas não devem cair na água\n                    ↓↓↓\n                     ↓↓"},
    {Language::Russian, "Бутылки не должны падать в воду\n                    ↓↓↓\n                     ↓↓"},
    {Language::Spanish, "Las botellas no deben caer en el agua\n                    ↓↓↓\n                     ↓↓"},
    {Language::Turkish, "Şişeler suya düşmemelidir\n                    ↓↓↓\n                     ↓↓"},
    {Language::Chinese, "          瓶不应该落入水中\n                    ↓↓↓\n                     ↓↓"},
};

// The wording matches kWaterWarningText, but the English row, for instance, draws two groups of
// arrows side by side instead of one. The wide run of spaces between the groups sets their
// distance, so trimming or collapsing spaces would move the second group. The table stands alone
// and is not derived with withEntry(), so a change of wording has to be made in both tables, and a
// new language must be added to both to be covered on all three warning levels.
extern constexpr TextTable kWaterWarningLevel27Text{
    {Language::English, "Bottles should not fall in water\n            ↓↓↓                         ↓↓↓                           \n             ↓↓                          ↓↓"},
    {Language::French, "Les bouteilles ne devraient pas\n          tomber dans l'eau\n            ↓↓↓                         ↓↓↓"},
    {Language::Arabic, "يجب ألا تقع الزجاجات في الماء\n            ↓↓↓                         ↓↓↓                           \n             ↓↓                          ↓↓"},
    {Language::Dutch, "Flessen mogen niet in water vallen\n                    ↓↓↓\n                     ↓↓"},
    {Language::German, "Flaschen sollten nichtins Wasser\n                   fallen\n            ↓↓↓                         ↓↓↓"},
    {Language::Italian, "Le bottiglie non dovrebbero cadere\n                   in acqua\n            ↓↓↓                         ↓↓↓"},
    {Language::Japanese, "ボトルは水に落ちてはいけません\n            ↓↓↓                         ↓↓↓                           \n             ↓↓                          ↓↓"},
    {Language::Polish, "Butelki nie powinny spaść do wody\n            ↓↓↓                         ↓↓↓                           \n             ↓↓                          ↓↓"},
    {Language::Portuguese, "Garrafas não devem cair na água\n            ↓↓↓                         ↓↓↓                           \n             ↓↓                          ↓↓"},
    {Language::Russian, "Бутылки не должны падать в воду\n            ↓↓↓                         ↓↓↓                           \n             ↓↓                          ↓↓"},
    {Language::Spanish, "Las botellas no deben caer en el agua\n            ↓↓↓                         ↓↓↓                           \n             ↓↓                          ↓↓"},
    {Language::Turkish, "Şişeler suya düşmemelidir\n            ↓↓↓                         ↓↓↓                           \n             ↓↓                          ↓↓"},
    {Language::Chinese, "          瓶不应该落入水中\n            ↓↓↓                         ↓↓↓                           \n             ↓↓                          ↓↓"},
};
// clang-format on

}  // namespace vt::text
