{
    "FragShader": "VertexColor.frag",
    "VtxShader": "VertexTransform.vert"
}
