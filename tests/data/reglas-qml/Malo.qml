import QtQuick
import QtQuick.Controls.Basic

// Every rule of scripts/reglas-qml broken once; a string or a comment that names
// Dialog { or Text { is not an element.
Item {
    property string nota: "Dialog { Text { }"
    Text { text: "sin formato" }
    Text { text: "con formato"; textFormat: Text.PlainText }
    Label {
        text: "sin formato"
        Text { textFormat: Text.PlainText }
    }
    Dialog { title: "del toolkit" }
    Button { text: "sin contentItem" }
    Item {
        ToolTip.visible: true
        ToolTip.text: "adjunto"
    }
}
