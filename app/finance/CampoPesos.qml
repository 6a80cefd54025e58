pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// A money field: "$ " in front, and on every edit only digits remain, grouped by
// thousands, with the cursor at the end.
MoxelField {
    id: campo
    leftPadding: 34
    inputMethodHints: Qt.ImhDigitsOnly
    onTextEdited: {
        const limpio = FinFormato.miles(text);
        if (limpio !== text)
            text = limpio;
        cursorPosition = text.length;
    }
    Text {
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: "$ "
        color: MoxelTheme.textSecondary
        font: campo.font
    }
}
